/*
 * Turns the dialog's messages into calls on the list rules and the join. HandleMessage takes
 * initialisation, commands and drops; the handlers pass the current selection, a chosen folder or
 * the dropped names to the rules, which change the list boxes and texts through the stores and the
 * view. Until OnInitDialog attaches these to their windows they hold null handles, so it has to
 * run before any rule does. It also registers the dialog with the thread's pump, whose messages
 * then pass through FilterMessage before dispatch.
 */
#include "app/dialog/main_dialog.h"

#include <commctrl.h>
#include <shellapi.h>

#include <string>
#include <vector>

#include "app/dialog/dropped_names.h"
#include "app/loop/loop_registry.h"
#include "app/loop/message_pump.h"
#include "app/window/center_window.h"
#include "res/resource_ids.h"
#include "support/io/block_copier.h"
#include "support/pickers/pickers.h"
#include "wav/engine/join.h"

namespace vorlandix {
namespace {

constexpr int kPathBuffer = 260;

void SetIcon(HWND dialog, int width, int height, WPARAM which) {
  HANDLE icon = LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDI_VORLANDIX), IMAGE_ICON,
                           width, height, LR_DEFAULTCOLOR);
  SendMessageA(dialog, WM_SETICON, which, reinterpret_cast<LPARAM>(icon));
}

}  // namespace

// The rules keep references to these three members, which are declared earlier and so exist first;
// attaching windows to them later reaches the rules too.
MainDialog::MainDialog() : rules_(found_, join_, view_) {}

int32_t MainDialog::FilterMessage(MSG* message) {
  // IsDialogMessageA itself dispatches what it takes, so the 1 keeps the pump from dispatching the
  // message a second time.
  return IsDialogMessageA(window(), message) ? 1 : 0;
}

bool MainDialog::HandleMessage(UINT message, WPARAM wParam, LPARAM, LRESULT* result) {
  switch (message) {
    case WM_INITDIALOG:
      *result = OnInitDialog();
      return true;
    case WM_COMMAND:
      return OnCommand(LOWORD(wParam), HIWORD(wParam), result);
    case WM_DROPFILES:
      OnDropFiles(reinterpret_cast<HDROP>(wParam));
      *result = 0;
      return true;
    default:
      return false;
  }
}

// Returns 1 so that the dialog manager gives the focus to the first tab stop, the found list.
LRESULT MainDialog::OnInitDialog() {
  HWND dialog = window();
  found_.Attach(GetDlgItem(dialog, IDC_FOUND_LIST));
  join_.Attach(GetDlgItem(dialog, IDC_JOIN_LIST));
  view_.Attach(dialog);

  CenterWindow(dialog);
  SetIcon(dialog, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), ICON_BIG);
  SetIcon(dialog, GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), ICON_SMALL);
  if (MessagePump* pump = ProcessRegistry()->PumpForThread(GetCurrentThreadId())) {
    pump->AddFilter(this);
    pump->AddIdleClient(this);
  }
  // The reference format and the estimated size start at zero with the rules themselves.
  SendDlgItemMessageA(dialog, IDC_PROGRESS, PBM_SETRANGE, 0, static_cast<LPARAM>(0xFFFF0000));
  DragAcceptFiles(found_.list(), TRUE);
  return 1;
}

bool MainDialog::OnCommand(int id, int code, LRESULT* result) {
  *result = 0;
  switch (id) {
    case IDOK:
      return true;  // the Enter key: nothing to do
    case IDCANCEL:
      DestroyWindow(window());
      // The 2 travels as WM_QUIT's wParam and comes back as the result of RunUntilQuit.
      PostQuitMessage(2);
      return true;
    case IDC_FOUND_LIST:
      if (code == LBN_DBLCLK) {
        // With nothing selected Selection gives -1, which the rules ignore as out of range.
        rules_.MoveToJoinList(found_.Selection());
        return true;
      }
      if (code == LBN_SELCHANGE) {
        rules_.ShowFormat(found_.Selection());
        return true;
      }
      return false;
    case IDC_JOIN_LIST:
      if (code == LBN_DBLCLK) {
        rules_.MoveToFoundList(join_.Selection());
        return true;
      }
      return false;
    case IDC_FOLDER_BUTTON:
    case IDC_JOIN_BUTTON:
    case IDC_CLEAR_BUTTON:
      if (code != BN_CLICKED) {
        return false;
      }
      if (id == IDC_FOLDER_BUTTON) {
        OnFolderButton();
      } else if (id == IDC_JOIN_BUTTON) {
        *result = JoinWavs();
      } else {
        rules_.ClearJoinList();
      }
      return true;
    default:
      return false;
  }
}

void MainDialog::OnFolderButton() {
  char folder[kPathBuffer] = {};
  if (BrowseForFolder(window(), folder, kPathBuffer) == 0) {
    return;  // cancelled, or no file-system folder: the found list stays as it was
  }
  // Opened only once a folder is chosen, so a cancel causes no redraw; its destructor turns
  // drawing back on after the scan.
  ListBoxBatch batch(found_);
  rules_.ScanFolder(folder);
}

void MainDialog::OnDropFiles(HDROP drop) {
  ListBoxBatch batch(found_);
  rules_.AddDroppedFiles(DroppedPaths(drop));
  // DroppedPaths has copied the names into strings and leaves the handle to its caller, so it is
  // released here, after the last use.
  DragFinish(drop);
}

LRESULT MainDialog::JoinWavs() {
  DialogJoinServices services(window());
  BufferCopier copier(kDialogBlockSize);
  // The qualified name selects the free function; a plain JoinWavs would find this method.
  vorlandix::JoinWavs(rules_.MakeJoinPlan(), services, copier);
  return 0;
}

}  // namespace vorlandix
