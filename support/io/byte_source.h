#pragma once
// What the chunk walk and the chunk readers read from: a file descriptor in the program, a byte
// array in tests and fuzz targets. Positions are 64-bit, so that a file of 4 GiB or more is walked
// without wrapping.
#include <cstdint>
#include <vector>

namespace vorlandix {

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Reads up to count bytes at the current position; returns how many (0 at the end or on error).
  virtual int32_t Read(void* buffer, int32_t count) = 0;
  // Moves to an absolute position; returns it, or -1 (position unchanged) when that fails.
  virtual int64_t SeekTo(int64_t position) = 0;
  // The source's length, or -1 when it cannot be told.
  virtual int64_t Length() = 0;
};

// Reads all of count bytes at position; false when the source ends first or a read fails.
bool ReadAllAt(ByteSource& source, int64_t position, void* out, uint32_t count);

// A descriptor opened by the file layer; the caller keeps ownership. The source remembers
// where the descriptor stands, so that a read where the last one ended costs no seek (a
// descriptor fresh from its open stands at 0), and takes a length the caller already knows.
class FileSource final : public ByteSource {
 public:
  static constexpr int64_t kUnknown = -1;
  explicit FileSource(int fd, int64_t position = kUnknown, int64_t length = kUnknown)
      : fd_(fd), position_(position), length_(length) {}
  int32_t Read(void* buffer, int32_t count) override;
  int64_t SeekTo(int64_t position) override;
  int64_t Length() override;

 private:
  int fd_;
  int64_t position_;
  int64_t length_;
};

// A descriptor read at positions the source names (FileReadAt), wherever the descriptor stands:
// a descriptor that was read before is read again from its start without a seek of its own.
class PositionedSource final : public ByteSource {
 public:
  PositionedSource(int fd, int64_t length) : fd_(fd), length_(length) {}
  int32_t Read(void* buffer, int32_t count) override;
  int64_t SeekTo(int64_t position) override;
  int64_t Length() override { return length_; }

 private:
  int fd_;
  int64_t length_;
  int64_t position_ = 0;
};

// Bytes held in memory, which must outlive the source.
class MemorySource final : public ByteSource {
 public:
  MemorySource(const uint8_t* data, int64_t size) : data_(data), size_(size) {}
  int32_t Read(void* buffer, int32_t count) override;
  int64_t SeekTo(int64_t position) override;
  int64_t Length() override { return size_; }

 private:
  const uint8_t* data_;
  int64_t size_;
  int64_t position_ = 0;
};

}  // namespace vorlandix
