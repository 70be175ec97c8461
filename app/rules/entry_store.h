#pragma once
// A list of entries as the list rules see it: in the dialog a list box, elsewhere a vector. An
// entry is a path (also its display text) and the data size recorded when it was listed.
#include <cstdint>
#include <string>
#include <vector>

namespace vorlandix {

class EntryStore {
 public:
  virtual ~EntryStore() = default;
  virtual int Count() const = 0;
  // Indexes run from 0 to Count() - 1.
  virtual std::string Path(int index) const = 0;
  virtual uint32_t RecordedSize(int index) const = 0;
  // Appends at the end; false (and the list unchanged) when it cannot take another entry.
  virtual bool Append(const std::string& path, uint32_t recordedSize) = 0;
  // Later entries move up by one.
  virtual void Delete(int index) = 0;
  virtual void DeleteAll() = 0;
};

class VectorStore final : public EntryStore {
 public:
  struct Entry {
    std::string path;
    uint32_t recordedSize;
    bool operator==(const Entry& other) const {
      return path == other.path && recordedSize == other.recordedSize;
    }
  };

  int Count() const override { return static_cast<int>(entries_.size()); }
  std::string Path(int index) const override { return entries_.at(Slot(index)).path; }
  uint32_t RecordedSize(int index) const override { return entries_.at(Slot(index)).recordedSize; }
  bool Append(const std::string& path, uint32_t recordedSize) override {
    entries_.push_back({path, recordedSize});
    return true;
  }
  void Delete(int index) override {
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(Slot(index)));
  }
  void DeleteAll() override { entries_.clear(); }

  const std::vector<Entry>& entries() const { return entries_; }

 private:
  static size_t Slot(int index) { return static_cast<size_t>(index); }
  std::vector<Entry> entries_;
};

}  // namespace vorlandix
