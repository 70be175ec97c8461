#pragma once
// What the probe reads from: a file descriptor in the program, a byte array in tests and fuzz
// targets. Both follow the file layer's conventions.
#include <cstdint>
#include <vector>

namespace vorlandix {

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Reads up to count bytes at the current position; returns how many (0 at the end or on error).
  virtual int32_t Read(void* buffer, int32_t count) = 0;
  // Moves to an absolute position; returns it, or -1 (position unchanged) when that fails.
  virtual int32_t SeekTo(int32_t position) = 0;
  // The source's length, or -1 when it cannot be told (a file of 2 GiB or more).
  virtual int32_t Length() = 0;
};

// A descriptor opened by the file layer; the caller keeps ownership.
class FileSource final : public ByteSource {
 public:
  explicit FileSource(int fd) : fd_(fd) {}
  int32_t Read(void* buffer, int32_t count) override;
  int32_t SeekTo(int32_t position) override;
  int32_t Length() override;

 private:
  int fd_;
};

// Bytes held in memory, which must outlive the source.
class MemorySource final : public ByteSource {
 public:
  MemorySource(const uint8_t* data, int32_t size) : data_(data), size_(size) {}
  int32_t Read(void* buffer, int32_t count) override;
  int32_t SeekTo(int32_t position) override;
  int32_t Length() override { return size_; }

 private:
  const uint8_t* data_;
  int32_t size_;
  int32_t position_ = 0;
};

}  // namespace vorlandix
