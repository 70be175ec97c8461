#include "app/dialog/list_box_store.h"

#include <algorithm>

namespace vorlandix {
namespace {

// Storage reserved at a time during a batch: at least this many entries, and as many again as
// the list holds, so that the reservations stay few however long the list grows.
constexpr int kFewestReserved = 256;
// Text bytes reserved for each entry: a typical path, not the longest one.
constexpr int kTextBytesPerEntry = 64;

}  // namespace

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
  if (batch_ && index + 1 >= reserved_) {
    ReserveAhead(static_cast<int>(index) + 1);
  }
  return true;
}

void ListBoxStore::Delete(int index) {
  SendMessageA(list_, LB_DELETESTRING, static_cast<WPARAM>(index), 0);
}

void ListBoxStore::DeleteAll() {
  SendMessageA(list_, LB_RESETCONTENT, 0, 0);
  reserved_ = 0;  // emptying the list gives its storage back
}

int ListBoxStore::Selection() const {
  LRESULT selection = SendMessageA(list_, LB_GETCURSEL, 0, 0);
  return selection == LB_ERR ? -1 : static_cast<int>(selection);
}

void ListBoxStore::BeginBatch() {
  SendMessageA(list_, WM_SETREDRAW, FALSE, 0);
  batch_ = true;
  reserved_ = 0;
}

// The list box recomputes its scroll bar when drawing is turned back on; the invalidation,
// frame included, then draws the entries and the scroll bar once.
void ListBoxStore::EndBatch() {
  batch_ = false;
  SendMessageA(list_, WM_SETREDRAW, TRUE, 0);
  RedrawWindow(list_, nullptr, nullptr, RDW_ERASE | RDW_FRAME | RDW_INVALIDATE);
}

// A failed reservation changes nothing: the appends then take storage one by one.
void ListBoxStore::ReserveAhead(int count) {
  int more = std::max(count, kFewestReserved);
  if (SendMessageA(list_, LB_INITSTORAGE, static_cast<WPARAM>(more),
                   static_cast<LPARAM>(more) * kTextBytesPerEntry) != LB_ERRSPACE) {
    reserved_ = count + more;
  }
}

}  // namespace vorlandix
