#include "cli/commands/inputs.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "cli/commands/commands.h"
#include "cli/reports/file_report.h"
#include "cli/reports/text/json.h"
#include "cli/terminal/system_names.h"
#include "support/files/file_io.h"
#include "support/files/file_names.h"
#include "support/files/file_probe.h"
#include "support/io/byte_source.h"
#include "support/io/write_error.h"
#include "wav/chunks/take_facts.h"

namespace vorlandix::cli {
namespace {

constexpr char kUtf8Bom[] = "\xEF\xBB\xBF";

// False after a read that failed, whose error is then *error.
bool ReadAll(std::FILE* stream, std::string* bytes, WriteError* error) {
  char buffer[65536];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, stream)) > 0) {
    bytes->append(buffer, got);
  }
  if (std::ferror(stream) != 0) {
    *error = LastWriteError();
    return false;
  }
  return true;
}

// A list that a folder's name leads to opens natively and fails its first read (EISDIR).
bool ReadList(const std::string& list, std::string* bytes, WriteError* error) {
  if (list == "-") {
    return ReadAll(stdin, bytes, error);
  }
  std::FILE* stream = std::fopen(list.c_str(), "rb");
  if (stream == nullptr) {
    *error = LastWriteError();
    return false;
  }
  bool read = ReadAll(stream, bytes, error);
  std::fclose(stream);
  return read;
}

void AppendUtf8(uint32_t code, std::string* out) {
  if (code < 0x80) {
    *out += static_cast<char>(code);
  } else if (code < 0x800) {
    *out += static_cast<char>(0xC0 | (code >> 6));
    *out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    *out += static_cast<char>(0xE0 | (code >> 12));
    *out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    *out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    *out += static_cast<char>(0xF0 | (code >> 18));
    *out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    *out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    *out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// UTF-16 behind its byte order mark, as UTF-8. A unit that pairs with nothing becomes U+FFFD,
// which no code page holds, so that its name is refused rather than changed.
std::string Utf16ToUtf8(const std::string& bytes, bool bigEndian) {
  auto unit = [&](size_t i) {
    auto first = static_cast<uint8_t>(bytes[i]);
    auto second = static_cast<uint8_t>(bytes[i + 1]);
    return static_cast<uint32_t>(bigEndian ? (first << 8) | second : (second << 8) | first);
  };
  std::string utf8;
  for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
    uint32_t code = unit(i);
    if (code >= 0xD800 && code < 0xDC00 && i + 3 < bytes.size() && unit(i + 2) >= 0xDC00 &&
        unit(i + 2) < 0xE000) {
      code = 0x10000 + ((code - 0xD800) << 10) + (unit(i + 2) - 0xDC00);
      i += 2;
    } else if (code >= 0xD800 && code < 0xE000) {
      code = 0xFFFD;
    }
    AppendUtf8(code, &utf8);
  }
  return utf8;
}

struct ListLine {
  size_t number;  // from 1, empty lines counted
  std::string text;
};

// One name a line; line ends of either kind and empty lines are dropped. Names are taken as they
// stand otherwise: spaces are part of a name.
std::vector<ListLine> Lines(const std::string& text) {
  std::vector<ListLine> lines;
  size_t start = 0;
  for (size_t number = 1; start <= text.size(); ++number) {
    size_t end = text.find('\n', start);
    std::string line = text.substr(start, end == std::string::npos ? end : end - start);
    if (!line.empty() && line.back() == '\r') {
      line.pop_back();
    }
    if (!line.empty()) {
      lines.push_back({number, line});
    }
    if (end == std::string::npos) {
      break;
    }
    start = end + 1;
  }
  return lines;
}

// A byte order mark decides the encoding; without one the list is UTF-8 when it is valid
// UTF-8, and otherwise in the system's ANSI code page, the encoding the program's names have:
// its lines are then the names as they stand.
// A NUL byte in a line refuses it (*nulLine: its number): the system would take the name as
// ending there, and open another file. A name the system cannot take exactly goes to *unheld.
bool ListNames(const std::string& bytes, std::vector<std::string>* names,
               std::vector<UnheldName>* unheld, size_t* nulLine) {
  bool utf8 = true;
  std::string text = bytes;
  if (bytes.compare(0, 3, kUtf8Bom) == 0) {
    text = bytes.substr(3);
  } else if (bytes.compare(0, 2, "\xFF\xFE") == 0 || bytes.compare(0, 2, "\xFE\xFF") == 0) {
    text = Utf16ToUtf8(bytes, bytes[0] == '\xFE');
  } else {
    utf8 = IsUtf8(bytes);
  }
  for (const ListLine& line : Lines(text)) {
    if (line.text.find('\0') != std::string::npos) {
      *nulLine = line.number;
      return false;
    }
    std::string name = line.text;
    UnheldName lacking;
    if (utf8 && !NameFromUtf8(line.text, &name, &lacking)) {
      unheld->push_back(lacking);
    }
    names->push_back(name);
  }
  return true;
}

}  // namespace

const UnheldName* FindUnheld(const std::vector<UnheldName>& unheld, const std::string& name) {
  for (const UnheldName& entry : unheld) {
    if (entry.shown == name) {
      return &entry;
    }
  }
  return nullptr;
}

int GatherInputs(const Options& options, Reporter& reporter, std::vector<std::string>* names,
                 std::vector<UnheldName>* unheld) {
  std::vector<UnheldName> lacking;
  for (const InputName& input : options.inputs) {
    if (input.list) {
      std::string bytes;
      WriteError error;
      if (!ReadList(input.name, &bytes, &error)) {
        reporter.Error(Msg::kListUnreadable, input.name.c_str(),
                       reporter.Cause(error, Msg::kCreateNoReason).c_str());
        return kExitFailure;
      }
      size_t nulLine = 0;
      if (!ListNames(bytes, names, &lacking, &nulLine)) {
        reporter.Error(Msg::kListNulByte, input.name.c_str(), nulLine);
        return kExitFailure;
      }
    } else if (const UnheldName* argument = FindUnheld(options.unheld, input.name)) {
      names->push_back(argument->shown);  // a pattern of such a name matches nothing exactly
      lacking.push_back(*argument);
    } else {
      ExpandWildcards(input.name, names, &lacking);
    }
    if (!lacking.empty() && unheld == nullptr) {
      reporter.Error(Msg::kNameNotCp932, lacking.front().shown.c_str());
      return kExitFailure;
    }
  }
  if (unheld != nullptr) {
    unheld->insert(unheld->end(), lacking.begin(), lacking.end());
  }
  if (names->empty()) {
    reporter.Error(Msg::kNoInputsGiven);
    return kExitUsage;
  }
  return kExitOk;
}

OpenInputs::OpenInputs() : spare_(static_cast<size_t>(SpareDescriptors())) {}

OpenInputs::~OpenInputs() {
  for (int fd : kept_) {
    FileClose(fd);
  }
}

int OpenInputs::Keep(int fd) {
  if (fd == 0) {
    return 0;
  }
  if (kept_.size() >= spare_) {
    FileClose(fd);
    return 0;
  }
  kept_.push_back(fd);
  return fd;
}

void OpenInputs::Close(int fd) {
  auto at = std::find(kept_.begin(), kept_.end(), fd);
  if (fd != 0 && at != kept_.end()) {
    FileClose(fd);
    kept_.erase(at);
  }
}

bool DescribeInputs(const std::vector<std::string>& names, const InputRules& rules,
                    Reporter& reporter, OpenInputs& open, std::vector<PlannedInput>* inputs) {
  bool usable = true;
  bool unfinalized = false;
  for (const std::string& name : names) {
    if (name.size() > SystemPathLimit()) {
      reporter.Error(Msg::kPathTooLong, name.c_str(), static_cast<unsigned>(SystemPathLimit()));
      usable = false;
      continue;
    }
    PlannedInput input;
    input.path = name;
    input.fd = open.Keep(DescribeWavOpen(name.c_str(), &input.description));
    const WavDescription& d = input.description;
    if (!rules.rule->Joins(d)) {
      open.Close(input.fd);
      reporter.Error(Msg::kNotUsable, name.c_str(), reporter.Reason(d).c_str());
      unfinalized = unfinalized || d.problem == WavProblem::kUnfinalized;
      usable = false;
      continue;
    }
    if (rules.check && !rules.check(input, *inputs)) {
      open.Close(input.fd);
      usable = false;
      continue;
    }
    // Whole frames only: the rest of a partial one would shift every later input's samples.
    NotePartialFrame(name, d, rules.rule->DataSize(d), reporter);
    // A recorder's facts that cannot be read leave the file without them: its samples can still
    // be used, and a read that fails for good fails the command itself.
    std::optional<TakeFacts> facts;
    if (input.fd != 0) {
      PositionedSource source(input.fd, input.description.fileLength);
      facts = ReadTakeFacts(source, input.description);
    } else {
      facts = ReadTakeFactsOf(name.c_str(), input.description);
    }
    input.facts = facts.value_or(TakeFacts{});
    inputs->push_back(input);
  }
  if (unfinalized && rules.hintUnfinalized) {
    reporter.Note(Msg::kUnfinalizedHint);
  }
  return usable;
}

}  // namespace vorlandix::cli
