#pragma once
// The program's one window: dialog 129 with the found list, the join list, their texts and the
// join. The lists' entries live in the list boxes; the rules that move them and the join that
// writes them are the portable ones the command line uses too.
#include <windows.h>

#include "app/dialog/dialog_services.h"
#include "app/dialog/list_box_store.h"
#include "app/loop/loop_clients.h"
#include "app/rules/list_rules.h"
#include "app/window/dialog_base.h"

namespace vorlandix {

class MainDialog final : public DialogBase, public PreTranslateClient, public IdleClient {
 public:
  MainDialog();

  // Keyboard navigation: the dialog manager takes Tab, Enter and Esc.
  int32_t FilterMessage(MSG* message) override;
  int32_t IdleWork() override { return 0; }

  // Writes the join list into one file chosen by the user; always 0.
  LRESULT JoinWavs();

 protected:
  bool HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 private:
  LRESULT OnInitDialog();
  bool OnCommand(int id, int code, LRESULT* result);
  void OnFolderButton();
  void OnDropFiles(HDROP drop);

  ListBoxStore found_;
  ListBoxStore join_;
  DialogListView view_;
  ListRules rules_;
};

}  // namespace vorlandix
