#pragma once
#include <windows.h>

namespace vorlandix {

// Centres a window on its reference window (a child's parent, a top-level window's owner),
// or on the work area when a top-level window has no visible, unminimised owner, and keeps it
// inside the work area (a child: inside its parent's client area). Size, z-order and
// activation are unchanged.
void CenterWindow(HWND window);

}  // namespace vorlandix
