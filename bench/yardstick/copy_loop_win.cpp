// The yardstick of the Windows program's copy: what a plain Win32 program moves through the same
// system. It copies every input, whole, behind one another into one new output, through one
// page-aligned buffer of 1 MiB, with nothing but CreateFileA, ReadFile, WriteFile and
// CloseHandle; with --flush it also waits for the output to reach the disk (FlushFileBuffers)
// before it closes it, as the join does before its output takes its name. A benchmark runs it
// beside vorlandix-cli.exe join of the same inputs.
//
// usage: copy_loop_win [--flush] OUTPUT INPUT...
#include <windows.h>

#include <cstdio>
#include <cstring>

namespace {

constexpr DWORD kBlock = 1 << 20;

bool CopyInto(HANDLE output, const char* path, char* buffer) {
  HANDLE input = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (input == INVALID_HANDLE_VALUE) {
    return false;
  }
  bool complete = true;
  DWORD got = 0;
  while (ReadFile(input, buffer, kBlock, &got, nullptr) != 0 && got > 0) {
    DWORD put = 0;
    if (WriteFile(output, buffer, got, &put, nullptr) == 0 || put != got) {
      complete = false;
      break;
    }
  }
  CloseHandle(input);
  return complete;
}

}  // namespace

int main(int argc, char** argv) {
  bool flush = argc > 1 && std::strcmp(argv[1], "--flush") == 0;
  if (flush) {
    --argc;
    ++argv;
  }
  if (argc < 3) {
    std::fprintf(stderr, "usage: copy_loop_win [--flush] OUTPUT INPUT...\n");
    return 2;
  }
  auto* buffer = static_cast<char*>(
      VirtualAlloc(nullptr, kBlock, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));  // page-aligned
  HANDLE output =
      CreateFileA(argv[1], GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (buffer == nullptr || output == INVALID_HANDLE_VALUE) {
    std::fprintf(stderr, "copy_loop_win: cannot create %s\n", argv[1]);
    return 1;
  }
  bool complete = true;
  for (int i = 2; i < argc && complete; ++i) {
    complete = CopyInto(output, argv[i], buffer);
  }
  complete = (!flush || FlushFileBuffers(output) != 0) && complete;
  complete = CloseHandle(output) != 0 && complete;
  if (!complete) {
    std::fprintf(stderr, "copy_loop_win: the copy failed\n");
    return 1;
  }
  return 0;
}
