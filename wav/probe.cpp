#include "wav/probe.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "support/file_io.h"
#include "wav/byte_order.h"

namespace vorlandix {
namespace {

constexpr int64_t kMaxPosition = std::numeric_limits<int32_t>::max();
constexpr int32_t kRiffHeaderBytes = 12;
constexpr int32_t kChunkHeaderBytes = 8;

// Serves the probe's small reads from one block, so that an ordinary file, whose chunk headers
// all lie in its first few kilobytes, costs a single read. Positions are 64-bit so that no size
// read from the file can overflow them.
class BlockReader {
 public:
  BlockReader(ByteSource& source, int64_t length) : source_(source), length_(length) {}

  int64_t length() const { return length_; }

  // True when all count bytes at position were delivered.
  bool ReadAt(int64_t position, void* out, int32_t count) {
    if (position < 0 || position + count > length_) {
      return false;
    }
    if (position < start_ || position + count > start_ + filled_) {
      if (!Fill(position)) {
        return false;
      }
    }
    if (position + count > start_ + filled_) {
      return false;
    }
    std::memcpy(out, block_ + (position - start_), static_cast<size_t>(count));
    return true;
  }

 private:
  bool Fill(int64_t position) {
    filled_ = 0;
    start_ = position;
    if (source_.SeekTo(static_cast<int32_t>(position)) != position) {
      return false;
    }
    int32_t want = static_cast<int32_t>(std::min<int64_t>(sizeof block_, length_ - position));
    filled_ = std::max(source_.Read(block_, want), 0);
    return true;
  }

  ByteSource& source_;
  int64_t length_;
  int64_t start_ = 0;
  int32_t filled_ = 0;
  uint8_t block_[4096];
};

struct ChunkHeader {
  uint32_t tag;
  uint32_t size;
  int64_t body;  // position of the first body byte
};

bool ReadChunkHeader(BlockReader& reader, int64_t position, ChunkHeader* chunk) {
  uint8_t bytes[kChunkHeaderBytes];
  if (!reader.ReadAt(position, bytes, kChunkHeaderBytes)) {
    return false;
  }
  chunk->tag = LoadLe32(bytes);
  chunk->size = LoadLe32(bytes + 4);
  chunk->body = position + kChunkHeaderBytes;
  return true;
}

bool IsRiffWave(BlockReader& reader) {
  uint8_t bytes[kRiffHeaderBytes];
  // The RIFF size (bytes 4 to 7) is ignored: files in the wild carry 0, or a size from before
  // they were cut or extended. The walk goes by the file's own length instead.
  return reader.ReadAt(0, bytes, kRiffHeaderBytes) && LoadLe32(bytes) == FourCc("RIFF") &&
         LoadLe32(bytes + 8) == FourCc("WAVE");
}

// The first fmt chunk decides the format: at least 16 bytes, PCM. Its fields are taken as they
// stand; whatever lies beyond the first 16 bytes (an extension size, say) is skipped.
bool ReadFormat(BlockReader& reader, const ChunkHeader& chunk, WavInfo* found) {
  uint8_t bytes[kFormatBytes];
  if (chunk.size < kFormatBytes || !reader.ReadAt(chunk.body, bytes, kFormatBytes)) {
    return false;
  }
  DecodeFormat(bytes, found);
  return found->formatTag == kWaveFormatPcm;
}

bool StartsWithPrintableTag(BlockReader& reader, int64_t position) {
  uint8_t tag[4];
  if (!reader.ReadAt(position, tag, 4)) {
    return false;
  }
  return std::all_of(tag, tag + 4, [](uint8_t c) { return c >= 0x20 && c <= 0x7E; });
}

// Where the chunk after this one begins, or -1 when that lies beyond the file. RIFF pads an odd
// body to an even size with a zero byte, but files in the wild omit the pad byte. A zero pad
// byte cannot begin a chunk tag, so when the position right behind an odd body begins with four
// printable bytes, the writer left the pad out and the next chunk starts there. (Looking only
// for a tag at the padded position is not enough: behind a missing pad it reads the next tag's
// last three letters and the first byte of its size, which is often printable too.)
int64_t NextChunk(BlockReader& reader, const ChunkHeader& chunk) {
  int64_t unpadded = chunk.body + chunk.size;
  int64_t next = unpadded + (chunk.size & 1);
  if ((chunk.size & 1) != 0 && StartsWithPrintableTag(reader, unpadded)) {
    next = unpadded;
  }
  return next > reader.length() ? -1 : next;
}

}  // namespace

int ProbeWavSource(ByteSource& source, WavInfo* info) {
  int64_t length = source.Length();
  if (length < 0) {
    length = kMaxPosition;  // 2 GiB or more: positions beyond what the layer serves fail
  }
  BlockReader reader(source, std::min(length, kMaxPosition));
  if (!IsRiffWave(reader)) {
    return 0;
  }
  WavInfo found{};
  bool haveFormat = false;
  int64_t position = kRiffHeaderBytes;
  // Each step moves at least one chunk header forward, so the walk ends.
  for (;;) {
    ChunkHeader chunk;
    if (!ReadChunkHeader(reader, position, &chunk)) {
      return 0;
    }
    if (chunk.tag == FourCc("fmt ") && !haveFormat) {
      if (!ReadFormat(reader, chunk, &found)) {
        return 0;
      }
      haveFormat = true;
    } else if (chunk.tag == FourCc("data") && haveFormat) {
      // Its size is taken as stored: 0, or more than the file holds, is for the join to meet.
      found.dataOffset = static_cast<int32_t>(chunk.body);
      found.dataSize = chunk.size;
      found.extraSize = 0;
      *info = found;
      return 1;
    }
    position = NextChunk(reader, chunk);
    if (position < 0) {
      return 0;
    }
  }
}

int ProbeWav(const char* path, WavInfo* info) {
  int fd = FileOpen(path, 1);
  if (fd == 0) {
    return 0;
  }
  FileSource source(fd);
  int usable = ProbeWavSource(source, info);
  FileClose(fd);
  return usable;
}

}  // namespace vorlandix
