/*
 * Binds a dialog window to a C++ object and routes its messages there. The starting procedure
 * takes the calling thread's queued object, stores its pointer in the window's DWLP_USER slot and
 * installs the object's own procedure. By default that one fetches the pointer for each later
 * message, calls HandleMessage and converts the outcome to the dialog convention, until
 * WM_NCDESTROY ends the binding.
 */
#include "app/window/dialog_base.h"

#include "app/window/module_state.h"

namespace vorlandix {
namespace {

bool ReturnsResultDirectly(UINT message) {
  switch (message) {
    case WM_INITDIALOG:
    case WM_COMPAREITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_QUERYDRAGICON:
      return true;
    default:
      return message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC;
  }
}

DialogBase* BoundObject(HWND window) {
  return reinterpret_cast<DialogBase*>(GetWindowLongPtrA(window, DWLP_USER));
}

}  // namespace

INT_PTR DeliverDialogResult(HWND window, UINT message, bool handled, LRESULT result) {
  if (!handled) {
    return FALSE;
  }
  if (ReturnsResultDirectly(message)) {
    return static_cast<INT_PTR>(result);
  }
  // Stored only after the handler has returned, because messages it sends to the same dialog can
  // overwrite this slot.
  SetWindowLongPtrA(window, DWLP_MSGRESULT, result);
  return TRUE;
}

INT_PTR CALLBACK DialogBase::StartDialogProc(HWND window, UINT message, WPARAM wParam,
                                             LPARAM lParam) {
  DialogBase* object = Module().TakeQueued(GetCurrentThreadId());
  if (object == nullptr) {
    return FALSE;  // created without a queued object: nothing to bind it to
  }
  object->window_ = window;
  SetWindowLongPtrA(window, DWLP_USER, reinterpret_cast<LONG_PTR>(object));
  DLGPROC procedure = object->DialogProcedure();
  SetWindowLongPtrA(window, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(procedure));
  // The installed procedure takes effect from the next message, so the current one must be passed
  // on here or the object would miss it.
  return procedure(window, message, wParam, lParam);
}

INT_PTR CALLBACK DialogBase::BoundDialogProc(HWND window, UINT message, WPARAM wParam,
                                             LPARAM lParam) {
  DialogBase* object = BoundObject(window);
  if (object == nullptr) {
    return FALSE;
  }
  LRESULT result = 0;
  bool handled = false;
  // An exception must not unwind through the system's code that called us: the message then
  // counts as unhandled and gets the default processing.
  try {
    handled = object->HandleMessage(message, wParam, lParam, &result);
  } catch (...) {
    handled = false;
  }
  if (message == WM_NCDESTROY) {
    // Cleared before the final call, so a later message finds no object. Nothing here touches the
    // object once OnFinalMessage returns, so an override may delete it.
    SetWindowLongPtrA(window, DWLP_USER, 0);
    object->window_ = nullptr;
    try {
      object->OnFinalMessage(window);
    } catch (...) {
    }
    return FALSE;
  }
  return DeliverDialogResult(window, message, handled, result);
}

}  // namespace vorlandix
