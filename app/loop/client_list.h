#pragma once
// A growable array of client addresses in registration order. It never owns what it points to.
// Growth doubles the capacity (1 from empty) so a pump with one client holds exactly one slot.
#include <cstdint>
#include <cstdlib>

namespace vorlandix {

template <typename T>
class ClientList {
 public:
  ClientList() = default;
  ~ClientList() { std::free(items_); }
  ClientList(const ClientList&) = delete;
  ClientList& operator=(const ClientList&) = delete;

  // 1, or 0 when memory runs out, in which case the list is as it was.
  int Append(T* item) {
    if (count_ == capacity_ && !Grow()) {
      return 0;
    }
    items_[count_++] = item;
    return 1;
  }

  int32_t Count() const { return count_; }
  int32_t Capacity() const { return capacity_; }
  T* At(int32_t index) const { return items_[index]; }

 private:
  bool Grow() {
    if (capacity_ > INT32_MAX / 2) {
      return false;
    }
    int32_t capacity = capacity_ == 0 ? 1 : capacity_ * 2;
    void* grown = std::realloc(items_, static_cast<size_t>(capacity) * sizeof(T*));
    if (grown == nullptr) {
      return false;
    }
    items_ = static_cast<T**>(grown);
    capacity_ = capacity;
    return true;
  }

  T** items_ = nullptr;
  int32_t count_ = 0;
  int32_t capacity_ = 0;
};

}  // namespace vorlandix
