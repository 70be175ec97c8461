#pragma once
// The platform's standard pickers behind one call each: the shell's folder picker and the
// common open and save dialogs. Both need the binder's COM, shell and common dialog sets and do
// nothing while those are unbound. Neither says anything itself: every failure and every
// cancellation is a plain 0, with the caller's buffer untouched.
//
// The caller's buffer gets at most n = min(length, 260) - 1 bytes of the chosen path, zero bytes
// up to n when the path is shorter, and a zero at byte n, so it must hold n + 1 bytes. Lengths
// below 3 (and a null buffer) return 0 without showing anything.
#include <windows.h>

#include <cstdint>

namespace vorlandix {

// 1 with the chosen folder's file-system path; 0 when cancelled or when the folder has none
// (such as the computer itself). The process's current directory is the same afterwards.
int BrowseForFolder(HWND owner, char* buffer, uint32_t length);

// open != 0 shows the open dialog (only existing files), 0 the save dialog (any name). filter
// is a list of name and pattern pairs ending in an empty text; null offers "All (*.*)".
// defaultExtension (without the dot) or null is added to a name typed without one.
int FileDialog(HWND owner, int open, const char* filter, const char* defaultExtension, char* buffer,
               uint32_t length);

}  // namespace vorlandix
