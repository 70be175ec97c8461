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

 private:
  HWND list_;
};

}  // namespace vorlandix
