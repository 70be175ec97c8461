#pragma once
// A dialog whose window is bound to a C++ object: every message of the window reaches the
// object's HandleMessage, and the dialog procedure's result convention is applied for it.
//
// To create one: Module().QueueForCreation(&object), then CreateDialogParamA with
// DialogBase::StartDialogProc. The window's first message binds it to the object that the same
// thread queued last, so dialogs created on different threads each find their own object.
#include <windows.h>

namespace vorlandix {

class DialogBase {
 public:
  DialogBase() = default;
  DialogBase(const DialogBase&) = delete;
  DialogBase& operator=(const DialogBase&) = delete;
  virtual ~DialogBase() = default;

  // Null until the window's first message and again once the window is destroyed.
  HWND window() const { return window_; }

  // The procedure to give CreateDialogParamA: it binds the new window to its queued object and
  // hands every message on to the object's own dialog procedure.
  static INT_PTR CALLBACK StartDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

 protected:
  // Handles one message: returns true when handled, with *result as its result. Unhandled
  // messages get the dialog manager's default processing.
  virtual bool HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) = 0;
  // The dialog procedure the window gets once bound.
  virtual DLGPROC DialogProcedure() { return &DialogBase::BoundDialogProc; }
  // Called after the window's last message (WM_NCDESTROY), with the handle already null.
  virtual void OnFinalMessage(HWND /*window*/) {}

 private:
  static INT_PTR CALLBACK BoundDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  HWND window_ = nullptr;
};

// How a dialog procedure reports a handled message: WM_INITDIALOG and the messages whose
// result the dialog manager takes from the procedure's return value get it directly; every
// other handled message stores it as the dialog's message result and returns TRUE; an
// unhandled one returns FALSE.
INT_PTR DeliverDialogResult(HWND window, UINT message, bool handled, LRESULT result);

}  // namespace vorlandix
