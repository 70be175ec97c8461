#include "app/dialog/dialog_services.h"

#include <commctrl.h>
#include <shellapi.h>

#include "app/rules/texts.h"
#include "res/resource_ids.h"
#include "support/pickers/pickers.h"

namespace vorlandix {
namespace {

constexpr int kPathBuffer = 260;
// The save dialog's filter: one name and pattern, ended by a double zero.
constexpr char kWaveFilter[] = "WAVE File (*.wav)\0*.wav\0";

}  // namespace

void DialogListView::SetFormatText(const std::string& text) {
  SetDlgItemTextA(dialog_, IDC_FORMAT_TEXT, text.c_str());
}

void DialogListView::SetSizeText(const std::string& text) {
  SetDlgItemTextA(dialog_, IDC_SIZE_TEXT, text.c_str());
}

void DialogListView::ShowMessage(const char* text) {
  MessageBoxA(dialog_, text, "", MB_OK);
}

bool DialogJoinServices::AskOutputPath(std::string* path) {
  char buffer[kPathBuffer] = {};
  if (FileDialog(dialog_, 0, kWaveFilter, "wav", buffer, kPathBuffer) == 0) {
    return false;
  }
  *path = buffer;
  return true;
}

void DialogJoinServices::ShowMessage(JoinMessage message, const std::string& /*subject*/) {
  MessageBoxA(dialog_, JoinText(message), "", MB_OK);
}

// Only a Yes replaces the file: a box that could not be shown (0) is no consent.
bool DialogJoinServices::ConfirmOverwrite() {
  return MessageBoxA(dialog_, Text(TextId::kOverwriteQuestion), Text(TextId::kOverwriteTitle),
                     MB_YESNO) == IDYES;
}

void DialogJoinServices::SetProgress(int position) {
  SendDlgItemMessageA(dialog_, IDC_PROGRESS, PBM_SETPOS, static_cast<WPARAM>(position), 0);
}

void DialogJoinServices::AfterBlock(uint64_t /*copied*/) {
  PumpPaintMessagesOnly();
  Sleep(1);
}

// A dropped file's notification carries a handle that only DragFinish releases, so a drop that
// is dropped is released too.
void PumpPaintMessagesOnly() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_PAINT || message.message == WM_ERASEBKGND) {
      TranslateMessage(&message);
      DispatchMessageA(&message);
    } else if (message.message == WM_DROPFILES) {
      DragFinish(reinterpret_cast<HDROP>(message.wParam));
    }
  }
}

}  // namespace vorlandix
