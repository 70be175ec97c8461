#pragma once
// One system library bound at run time: loaded by file name, every listed export looked up by
// name into a table with one slot per name, and reference-counted so that only the first
// binding and the last release do real work. A set for which any name is missing does not
// bind, even when nothing ever calls that function: the program relies on the whole set.
#include <windows.h>

#include <cstddef>
#include <cstdint>

namespace vorlandix {

class LibrarySet {
 public:
  // table has one function-pointer slot per name, in the order of names (null when count is 0).
  LibrarySet(const char* fileName, const char* const* exportNames, int32_t exportCount,
             void* table);
  LibrarySet(const LibrarySet&) = delete;
  LibrarySet& operator=(const LibrarySet&) = delete;
  // Sets live for the whole process; destroying one does not release it.
  ~LibrarySet() = default;

  // 1 when bound (a further binding only adds a reference), 0 when the library, one of its
  // names or the set's start work failed; the library is then unloaded again.
  int Bind();
  // Removes a reference; the last one does the set's release work and unloads the library.
  // Without a binding to match it does nothing.
  void Release();

  HMODULE Module() const { return module_; }
  int32_t ReferenceCount() const { return count_; }
  const char* FileName() const { return fileName_; }
  int32_t ExportCount() const { return exportCount_; }
  const char* ExportName(int32_t slot) const { return exportNames_[slot]; }
  // The address in a slot, as the lookup stored it.
  FARPROC Slot(int32_t slot) const;

 protected:
  // Runs once every name is found, before the set counts as bound; 0 fails the binding.
  virtual int StartWork() { return 1; }
  // Runs right after the first binding; what it achieves does not decide the binding.
  virtual void BoundWork() {}
  // Runs at the last release, before the library is unloaded.
  virtual void ReleaseWork() {}

 private:
  bool LookUpExports(HMODULE module);

  const char* fileName_;
  const char* const* exportNames_;
  int32_t exportCount_;
  void* table_;
  HMODULE module_ = nullptr;
  int32_t count_ = 0;
};

// A set whose table is a struct of typed function pointers, one per export name.
template <typename Table>
class TypedLibrarySet : public LibrarySet {
 public:
  template <size_t kCount>
  TypedLibrarySet(const char* fileName, const char* const (&exportNames)[kCount])
      : LibrarySet(fileName, exportNames, static_cast<int32_t>(kCount), &table_) {
    static_assert(sizeof(Table) == kCount * sizeof(FARPROC), "one table slot per export name");
  }

  // The table while the set is bound, else null.
  const Table* Functions() const { return Module() != nullptr ? &table_ : nullptr; }

 protected:
  // For the set's own work, which runs only while every slot is filled.
  const Table& Bound() const { return table_; }

 private:
  Table table_{};
};

}  // namespace vorlandix
