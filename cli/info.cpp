// vorlandix-cli info [--json] FILE...: what the probe makes of each file, in argument order.
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>

#include "cli/commands.h"
#include "cli/json.h"
#include "cli/terminal_text.h"
#include "wav/format_text.h"
#include "wav/probe.h"

namespace vorlandix::cli {
namespace {

// Falls back to plain numbers when FormatText has no text for the format, for example "96000Hz
// 24Bit 6 channels".
std::string FormatOrChannels(const WavInfo& info) {
  std::string text;
  if (FormatText(info, &text)) {
    return text;
  }
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%dHz %dBit %u channels",
                static_cast<int32_t>(info.sampleRate), static_cast<int>(info.bitsPerSample),
                static_cast<unsigned>(info.channels));
  return buffer;
}

void PrintText(const char* path, bool usable, const WavInfo& info) {
  if (usable) {
    std::printf("%s: %s, %" PRIu32 " data bytes at %" PRId32 "\n", path,
                FormatOrChannels(info).c_str(), info.dataSize, info.dataOffset);
  } else {
    std::printf("%s: not a usable WAV file\n", path);
  }
}

// Prints one object a line. JsonString supplies the quotes around the path, which is turned into
// UTF-8 first. An unusable file gets its path and "usable":false alone, so a reader must test that
// field before asking for the others.
void PrintJson(const char* path, bool usable, const WavInfo& info) {
  std::string line = "{\"path\":" + JsonString(PathToUtf8(path));
  if (!usable) {
    std::printf("%s,\"usable\":false}\n", line.c_str());
    return;
  }
  std::printf("%s,\"usable\":true,\"dataOffset\":%" PRId32 ",\"dataSize\":%" PRIu32
              ",\"formatTag\":%u,\"channels\":%u,\"sampleRate\":%" PRIu32 ",\"byteRate\":%" PRIu32
              ",\"blockAlign\":%u,\"bitsPerSample\":%u}\n",
              line.c_str(), info.dataOffset, info.dataSize, unsigned{info.formatTag},
              unsigned{info.channels}, info.sampleRate, info.byteRate, unsigned{info.blockAlign},
              unsigned{info.bitsPerSample});
}

}  // namespace

// Here argv starts at the first argument after the command's name. --json counts only in first
// place, and a "--" after it ends the options, so that "-- --json" probes a file named "--json".
int RunInfo(int argc, char** argv) {
  bool json = false;
  int first = 0;
  if (first < argc && std::strcmp(argv[first], "--json") == 0) {
    json = true;
    ++first;
  }
  if (first < argc && std::strcmp(argv[first], "--") == 0) {
    ++first;
  }
  if (first >= argc) {
    return kExitUsage;
  }
  // One unusable file makes the whole run fail, but the files after it are still probed and
  // printed.
  int status = kExitOk;
  for (int i = first; i < argc; ++i) {
    WavInfo info{};
    bool usable = ProbeWav(argv[i], &info) != 0;
    if (!usable) {
      status = kExitFailure;
    }
    (json ? PrintJson : PrintText)(argv[i], usable, info);
  }
  return status;
}

}  // namespace vorlandix::cli
