#include "cli/inputs.h"

#include <cstdio>

#include "cli/commands.h"
#include "cli/system_names.h"

namespace vorlandix::cli {
namespace {

constexpr char kBom[] = "\xEF\xBB\xBF";

struct ListRead {
  bool read = true;    // false: the stream failed
  size_t nulLine = 0;  // the first line (from 1) that holds a NUL byte, 0 for none
};

// One name a line, UTF-8; a byte order mark, line ends of either kind and empty lines are
// dropped. Names are taken as they stand otherwise: spaces are part of a name. A NUL byte ends
// the reading: the system would take the name as ending there, and open another file.
ListRead ReadLines(std::FILE* stream, std::vector<std::string>* lines) {
  ListRead result;
  std::string line;
  size_t number = 1;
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
    if (c == '\0') {
      result.nulLine = number;
      return result;
    }
    if (c == '\n') {
      finish();
      ++number;
    } else {
      line += static_cast<char>(c);
    }
  }
  finish();
  result.read = std::ferror(stream) == 0;
  return result;
}

ListRead ReadList(const std::string& list, std::vector<std::string>* lines) {
  if (list == "-") {
    return ReadLines(stdin, lines);
  }
  std::FILE* stream = std::fopen(list.c_str(), "rb");
  if (stream == nullptr) {
    return {false, 0};
  }
  ListRead read = ReadLines(stream, lines);
  std::fclose(stream);
  return read;
}

}  // namespace

int GatherInputs(const Options& options, Reporter& reporter, std::vector<std::string>* names) {
  *names = options.files;
  for (const std::string& list : options.lists) {
    std::vector<std::string> lines;
    ListRead read = ReadList(list, &lines);
    if (read.nulLine != 0) {
      reporter.Error(Msg::kListNulByte, list.c_str(), read.nulLine);
      return kExitFailure;
    }
    if (!read.read) {
      reporter.Error(Msg::kListUnreadable, list.c_str());
      return kExitFailure;
    }
    for (const std::string& line : lines) {
      std::string name;
      std::string refused;
      if (!NameFromUtf8(line, &name, &refused)) {
        reporter.Error(Msg::kNameNotCp932, refused.c_str());
        return kExitFailure;
      }
      names->push_back(name);
    }
  }
  if (names->empty()) {
    reporter.Error(Msg::kNoInputsGiven);
    return kExitUsage;
  }
  return kExitOk;
}

}  // namespace vorlandix::cli
