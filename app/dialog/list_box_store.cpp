#include "app/dialog/list_box_store.h"

namespace vorlandix {

int ListBoxStore::Count() const {
  LRESULT count = SendMessageA(list_, LB_GETCOUNT, 0, 0);
  return count == LB_ERR ? 0 : static_cast<int>(count);
}

std::string ListBoxStore::Path(int index) const {
  LRESULT length = SendMessageA(list_, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
  if (length == LB_ERR) {
    return std::string();
  }
  std::string text(static_cast<size_t>(length) + 1, '\0');
  SendMessageA(list_, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&text[0]));
  text.resize(static_cast<size_t>(length));
  return text;
}

uint32_t ListBoxStore::RecordedSize(int index) const {
  return static_cast<uint32_t>(SendMessageA(list_, LB_GETITEMDATA, static_cast<WPARAM>(index), 0));
}

bool ListBoxStore::Append(const std::string& path, uint32_t recordedSize) {
  LRESULT index = SendMessageA(list_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(path.c_str()));
  if (index == LB_ERR || index == LB_ERRSPACE) {
    return false;
  }
  SendMessageA(list_, LB_SETITEMDATA, static_cast<WPARAM>(index),
               static_cast<LPARAM>(recordedSize));
  return true;
}

void ListBoxStore::Delete(int index) {
  SendMessageA(list_, LB_DELETESTRING, static_cast<WPARAM>(index), 0);
}

void ListBoxStore::DeleteAll() {
  SendMessageA(list_, LB_RESETCONTENT, 0, 0);
}

int ListBoxStore::Selection() const {
  LRESULT selection = SendMessageA(list_, LB_GETCURSEL, 0, 0);
  return selection == LB_ERR ? -1 : static_cast<int>(selection);
}

}  // namespace vorlandix
