#pragma once
// A list box as an entry store: the path is the item's text, the recorded size its 32-bit data.
#include <windows.h>

#include "app/rules/entry_store.h"

namespace vorlandix {

class ListBoxStore final : public EntryStore {
 public:
  explicit ListBoxStore(HWND list = nullptr) : list_(list) {}
  void Attach(HWND list) { list_ = list; }
  HWND list() const { return list_; }

  int Count() const override;
  std::string Path(int index) const override;
  uint32_t RecordedSize(int index) const override;
  bool Append(const std::string& path, uint32_t recordedSize) override;
  void Delete(int index) override;
  void DeleteAll() override;

  // The selected entry, or -1 when none is.
  int Selection() const;

  // Between these two the list box neither draws nor updates its scroll bar, and reserves its
  // storage ahead of the appends: a fill of thousands of entries then costs little more than
  // their probes, where drawing each entry as it arrives costs several times that. EndBatch
  // draws the list once, as it then stands. Batches do not nest.
  void BeginBatch();
  void EndBatch();

 private:
  void ReserveAhead(int count);

  HWND list_;
  bool batch_ = false;
  int reserved_ = 0;  // entries the list box holds storage for, during a batch
};

// A batch that lasts as long as the object.
class ListBoxBatch {
 public:
  explicit ListBoxBatch(ListBoxStore& store) : store_(store) { store_.BeginBatch(); }
  ~ListBoxBatch() { store_.EndBatch(); }
  ListBoxBatch(const ListBoxBatch&) = delete;
  ListBoxBatch& operator=(const ListBoxBatch&) = delete;

 private:
  ListBoxStore& store_;
};

}  // namespace vorlandix
