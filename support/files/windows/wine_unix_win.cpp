// Wine names the Unix file behind a Windows path (kernel32's wine_get_unix_file_name) and tells
// the host system (ntdll's wine_get_host_version); neither exists on Windows. On Linux the
// 32-bit program is a Linux process of its own, whose system calls (int 0x80, the i386 calls
// of the kernel) work on that Unix file directly: stat64, chown32 and chmod, whose numbers and
// stat64's layout are the kernel's fixed i386 interface.
#include "support/files/windows/wine_unix.h"

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace vorlandix {
namespace {

using HostVersion = void(__cdecl*)(const char** sysname, const char** release);
using UnixFileName = char*(__cdecl*)(const wchar_t* path);

constexpr long kStat64 = 195;
constexpr long kChown32 = 212;
constexpr long kChmod = 15;
constexpr long kStatfs64 = 268;
// struct stat64 of i386 Linux: st_mode at 16, st_uid at 24, st_gid at 28, 96 bytes in all.
constexpr size_t kModeAt = 16;
constexpr size_t kUidAt = 24;
constexpr size_t kGidAt = 28;
constexpr size_t kStatBytes = 96;
constexpr uint32_t kSetIds = 06000;
// struct statfs64 of i386 Linux: f_type at 0, 84 bytes in all.
constexpr long kStatfsBytes = 84;
// The file systems whose hard links Linux keeps, as statfs names them (linux/magic.h): ext2 to
// ext4, XFS, Btrfs, tmpfs, overlayfs, ZFS, F2FS, NFS. Any other one is taken to keep none.
constexpr uint32_t kLinkingFileSystems[] = {0xEF53,     0x58465342, 0x9123683E, 0x01021994,
                                            0x794C7630, 0x2FC12FC1, 0xF2F52010, 0x6969};

long LinuxCall(long number, long a, long b, long c) {
#if defined(__i386__)
  long result;
  asm volatile("int $0x80" : "=a"(result) : "a"(number), "b"(a), "c"(b), "d"(c) : "memory");
  return result;
#else
  (void)number;
  (void)a;
  (void)b;
  (void)c;
  return -38;  // ENOSYS: no i386 calls in this build
#endif
}

// The Unix name of a Windows path, or empty.
std::string UnixName(const char* path) {
  auto name = reinterpret_cast<UnixFileName>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
  int length = MultiByteToWideChar(CP_ACP, 0, path, -1, nullptr, 0);
  if (name == nullptr || length <= 0) {
    return {};
  }
  std::wstring wide(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(CP_ACP, 0, path, -1, &wide[0], length);
  char* found = name(wide.c_str());
  if (found == nullptr) {
    return {};
  }
  std::string result = found;
  HeapFree(GetProcessHeap(), 0, found);
  return result;
}

struct UnixStatus {
  uint32_t mode;
  uint32_t uid;
  uint32_t gid;
};

bool StatusOf(const std::string& path, UnixStatus* status) {
  alignas(8) unsigned char buffer[kStatBytes * 2] = {};
  if (LinuxCall(kStat64, reinterpret_cast<long>(path.c_str()), reinterpret_cast<long>(buffer), 0) !=
      0) {
    return false;
  }
  std::memcpy(&status->mode, buffer + kModeAt, sizeof status->mode);
  std::memcpy(&status->uid, buffer + kUidAt, sizeof status->uid);
  std::memcpy(&status->gid, buffer + kGidAt, sizeof status->gid);
  return true;
}

// The folder part of a Unix path: "." for a bare name.
std::string UnixFolderOf(const std::string& path) {
  size_t end = path.find_last_of('/');
  return end == std::string::npos ? std::string(".")
         : end == 0               ? std::string("/")
                                  : path.substr(0, end);
}

}  // namespace

bool RunningUnderWineOnLinux() {
  static const bool onLinux = [] {
    auto version = reinterpret_cast<HostVersion>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleA("ntdll.dll"), "wine_get_host_version")));
    const char* sysname = nullptr;
    const char* release = nullptr;
    if (version == nullptr) {
      return false;
    }
    version(&sysname, &release);
    return sysname != nullptr && std::strcmp(sysname, "Linux") == 0;
  }();
  return onLinux;
}

bool TakeOnUnixMode(const char* from, const char* to) {
  std::string old = UnixName(from);
  std::string fresh = UnixName(to);
  UnixStatus was{};
  UnixStatus now{};
  if (old.empty() || fresh.empty() || !StatusOf(old, &was) || !StatusOf(fresh, &now)) {
    return false;
  }
  uint32_t mode = was.mode & 07777;
  if ((was.uid != now.uid || was.gid != now.gid) &&
      LinuxCall(kChown32, reinterpret_cast<long>(fresh.c_str()), static_cast<long>(was.uid),
                static_cast<long>(was.gid)) != 0) {
    mode &= ~kSetIds;
  }
  return LinuxCall(kChmod, reinterpret_cast<long>(fresh.c_str()), static_cast<long>(mode), 0) == 0;
}

// Wine names a file that does not exist yet as well, so the folder of the file to come is the
// one asked about.
bool UnixFolderKeepsHardLinks(const char* path) {
  std::string name = UnixName(path);
  if (name.empty()) {
    return false;
  }
  alignas(8) unsigned char buffer[kStatfsBytes * 2] = {};
  std::string folder = UnixFolderOf(name);
  if (LinuxCall(kStatfs64, reinterpret_cast<long>(folder.c_str()), kStatfsBytes,
                reinterpret_cast<long>(buffer)) != 0) {
    return false;
  }
  uint32_t type = 0;
  std::memcpy(&type, buffer, sizeof type);
  for (uint32_t linking : kLinkingFileSystems) {
    if (type == linking) {
      return true;
    }
  }
  return false;
}

}  // namespace vorlandix
