#include "cli/inputs.h"

#include <cstdio>

#include "cli/system_names.h"

namespace vorlandix::cli {
namespace {

constexpr char kBom[] = "\xEF\xBB\xBF";

// One name a line, UTF-8; a byte order mark, line ends of either kind and empty lines are
// dropped. Names are taken as they stand otherwise: spaces are part of a name.
bool ReadLines(std::FILE* stream, std::vector<std::string>* lines) {
  std::string line;
  int c;
  auto finish = [&] {
    if (!line.empty() && line.back() == '\r') {
      line.pop_back();
    }
    if (lines->empty() && line.compare(0, 3, kBom) == 0) {
      line.erase(0, 3);
    }
    if (!line.empty()) {
      lines->push_back(line);
    }
    line.clear();
  };
  while ((c = std::fgetc(stream)) != EOF) {
    if (c == '\n') {
      finish();
    } else {
      line += static_cast<char>(c);
    }
  }
  finish();
  return std::ferror(stream) == 0;
}

bool ReadList(const std::string& list, std::vector<std::string>* lines) {
  if (list == "-") {
    return ReadLines(stdin, lines);
  }
  std::FILE* stream = std::fopen(list.c_str(), "rb");
  if (stream == nullptr) {
    return false;
  }
  bool read = ReadLines(stream, lines);
  std::fclose(stream);
  return read;
}

}  // namespace

bool GatherInputs(const Options& options, Reporter& reporter, std::vector<std::string>* names) {
  *names = options.files;
  for (const std::string& list : options.lists) {
    std::vector<std::string> lines;
    if (!ReadList(list, &lines)) {
      reporter.Error(Msg::kListUnreadable, list.c_str());
      return false;
    }
    for (const std::string& line : lines) {
      std::string name;
      std::string refused;
      if (!NameFromUtf8(line, &name, &refused)) {
        reporter.Error(Msg::kNameNotCp932, refused.c_str());
        return false;
      }
      names->push_back(name);
    }
  }
  return true;
}

}  // namespace vorlandix::cli
