#pragma once
// The paths of a drop (WM_DROPFILES), as the list rules take them. Windows only.
#include <windows.h>
#include <shellapi.h>

#include <string>
#include <vector>

namespace vorlandix {

// The dropped paths that fit the program's 260-byte path buffers and that code page 932 holds
// exactly, in drop order. Others are skipped: a longer one fetched into the buffer would be cut
// short into another file's name, and the ANSI form of a name with characters the code page
// lacks is a look-alike that leads to another file or none. The drop stays the caller's.
std::vector<std::string> DroppedPaths(HDROP drop);

}  // namespace vorlandix
