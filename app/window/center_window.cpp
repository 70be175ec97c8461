#include "app/window/center_window.h"

namespace vorlandix {
namespace {

struct Placement {
  RECT bounds;  // the window must stay inside these
  RECT centre;  // and is centred on these
};

// A child's reference window is its parent, so it is centred on the same client rectangle that
// bounds it.
Placement ForChild(HWND window) {
  Placement p{};
  GetClientRect(GetParent(window), &p.bounds);
  p.centre = p.bounds;
  return p;
}

Placement ForTopLevel(HWND window) {
  HWND owner = GetWindow(window, GW_OWNER);
  if (owner != nullptr && (!IsWindowVisible(owner) || IsIconic(owner))) {
    owner = nullptr;
  }
  Placement p{};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &p.bounds, 0);
  if (owner != nullptr) {
    GetWindowRect(owner, &p.centre);
  } else {
    p.centre = p.bounds;
  }
  return p;
}

LONG Clamp(LONG start, LONG length, LONG low, LONG high) {
  if (start < low) {
    return low;
  }
  if (start + length > high) {
    return high - length;
  }
  return start;
}

}  // namespace

void CenterWindow(HWND window) {
  bool child = (GetWindowLongA(window, GWL_STYLE) & WS_CHILD) != 0;
  Placement p = child ? ForChild(window) : ForTopLevel(window);
  RECT own;
  GetWindowRect(window, &own);
  LONG width = own.right - own.left;
  LONG height = own.bottom - own.top;
  LONG left = (p.centre.left + p.centre.right) / 2 - width / 2;
  LONG top = (p.centre.top + p.centre.bottom) / 2 - height / 2;
  left = Clamp(left, width, p.bounds.left, p.bounds.right);
  top = Clamp(top, height, p.bounds.top, p.bounds.bottom);
  SetWindowPos(window, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace vorlandix
