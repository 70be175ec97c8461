#pragma once
// What the list rules and the join ask of the dialog window: its texts, its message boxes, its
// save dialog and its progress bar. Every box is owned by the dialog and has an empty title.
#include <windows.h>

#include "app/rules/list_rules.h"
#include "wav/engine/join_services.h"

namespace vorlandix {

class DialogListView final : public ListView {
 public:
  explicit DialogListView(HWND dialog = nullptr) : dialog_(dialog) {}
  void Attach(HWND dialog) { dialog_ = dialog; }

  void SetFormatText(const std::string& text) override;
  void SetSizeText(const std::string& text) override;
  void ShowMessage(const char* text) override;

 private:
  HWND dialog_;
};

class DialogJoinServices final : public JoinServices {
 public:
  explicit DialogJoinServices(HWND dialog) : dialog_(dialog) {}

  bool AskOutputPath(std::string* path) override;
  // The dialog's texts name no file.
  void ShowMessage(JoinMessage message, const std::string& subject) override;
  bool ConfirmOverwrite() override;
  void SetProgress(int position) override;
  // Keeps the window painted and swallows every other message, then sleeps 1 ms: the user can
  // watch the join but not act on the dialog until it ends.
  void AfterBlock(uint64_t copied) override;

 private:
  HWND dialog_;
};

// Dispatches the thread's queued paint messages and drops every other message; the handle of
// a dropped drop of files is released.
void PumpPaintMessagesOnly();

}  // namespace vorlandix
