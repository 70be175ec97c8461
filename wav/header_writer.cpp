#include "wav/header_writer.h"

#include <algorithm>
#include <cstring>

#include "support/file_io.h"
#include "wav/byte_order.h"

namespace vorlandix {
namespace {

constexpr uint32_t kAllOnes = 0xFFFFFFFFu;
// cbSize of WAVE_FORMAT_EXTENSIBLE: valid bits, channel mask, subformat.
constexpr uint16_t kExtensibleExtension = 22;

uint64_t SlotValue(const OutputHeader& header, const SizeSlot& slot, uint64_t dataSize) {
  switch (slot.kind) {
    case SizeSlot::kRiffSize:
      return header.bytes.size() - 8 + dataSize + DataPadding(header, dataSize) + header.afterData;
    case SizeSlot::kDataSize:
      return dataSize;
    case SizeSlot::kFrames:
      return header.blockAlign == 0 ? 0 : dataSize / header.blockAlign;
  }
  return 0;
}

// A 32-bit slot takes the value modulo 2^32, as every 32-bit size field of the canonical header
// does.
void StoreSlot(uint8_t* at, const SizeSlot& slot, uint64_t value) {
  for (int i = 0; i < slot.width; ++i) {
    at[i] = static_cast<uint8_t>(value >> (8 * i));
  }
}

// Every size field of the header, for dataSize.
OutputHeader WithSizes(OutputHeader header, uint64_t dataSize) {
  for (const SizeSlot& slot : header.slots) {
    StoreSlot(header.bytes.data() + slot.offset, slot, SlotValue(header, slot, dataSize));
  }
  return header;
}

class HeaderBuilder {
 public:
  explicit HeaderBuilder(uint16_t blockAlign, uint32_t afterData = 0) {
    header_.blockAlign = blockAlign;
    header_.afterData = afterData;
  }

  void Tag(const char (&tag)[5]) { Le32(FourCc(tag)); }
  void Le32(uint32_t v) {
    uint8_t bytes[4];
    StoreLe32(bytes, v);
    Bytes(bytes, 4);
  }
  void Bytes(const uint8_t* p, size_t n) { header_.bytes.insert(header_.bytes.end(), p, p + n); }
  void Zeros(size_t n) { header_.bytes.insert(header_.bytes.end(), n, 0); }
  size_t size() const { return header_.bytes.size(); }
  // A size field that follows the data size.
  void Slot(SizeSlot::Kind kind, uint8_t width) {
    header_.slots.push_back({kind, width, static_cast<int32_t>(header_.bytes.size())});
    header_.bytes.insert(header_.bytes.end(), width, 0);
  }

  OutputHeader Finish(uint64_t dataSize) const { return WithSizes(header_, dataSize); }

 private:
  OutputHeader header_;
};

// The RF64 header: the 32-bit sizes are all ones; ds64 holds the RIFF size, the data size and
// the frame count, with an empty table.
void Rf64Start(HeaderBuilder& b) {
  b.Tag("RF64");
  b.Le32(kAllOnes);
  b.Tag("WAVE");
  b.Tag("ds64");
  b.Le32(28);
  b.Slot(SizeSlot::kRiffSize, 8);
  b.Slot(SizeSlot::kDataSize, 8);
  b.Slot(SizeSlot::kFrames, 8);
  b.Le32(0);
}

void RiffStart(HeaderBuilder& b) {
  b.Tag("RIFF");
  b.Slot(SizeSlot::kRiffSize, 4);
  b.Tag("WAVE");
}

void FormatChunk(HeaderBuilder& b, const uint8_t* body, uint32_t size) {
  b.Tag("fmt ");
  b.Le32(size);
  b.Bytes(body, size);
  if (size % 2 == 1) {
    const uint8_t pad = 0;
    b.Bytes(&pad, 1);
  }
}

// A fmt chunk longer than the description keeps: its extension beyond what the format defines
// is left out, and cbSize says so, so that the chunk stays whole.
void ShortenedFormatChunk(HeaderBuilder& b, const WavDescription& format) {
  uint8_t body[kMaxFormatBody];
  std::memcpy(body, format.formatBody, sizeof body);
  bool extensible = format.formatTag == kWaveFormatExtensible;
  uint16_t extension = extensible ? kExtensibleExtension : 0;
  StoreLe16(body + kFormatBytes, extension);
  FormatChunk(b, body, kFormatBytes + 2 + extension);
}

// A JUNK chunk (header and zeros) before the data chunk's header, so that the data begin at
// `wanted` modulo kDataAlignment. None when they lie there already or an odd body would be needed.
void AlignData(HeaderBuilder& b, int32_t wanted) {
  int64_t unaligned = static_cast<int64_t>(b.size()) + 8;  // behind the data chunk's header
  int64_t body = ((wanted - unaligned - 8) % kDataAlignment + kDataAlignment) % kDataAlignment;
  if (unaligned % kDataAlignment == wanted || body % 2 == 1) {
    return;
  }
  b.Tag("JUNK");
  b.Le32(static_cast<uint32_t>(body));
  b.Zeros(static_cast<size_t>(body));
}

}  // namespace

OutputHeader CanonicalHeader(const WavInfo& format, uint64_t dataSize) {
  uint8_t body[kFormatBytes];
  EncodeFormat(format, body);
  HeaderBuilder b(format.blockAlign);
  RiffStart(b);
  FormatChunk(b, body, kFormatBytes);
  b.Tag("data");
  b.Slot(SizeSlot::kDataSize, 4);
  return b.Finish(dataSize);
}

OutputHeader BuildOutputHeader(const WavDescription& format, uint64_t dataSize, HeaderLayout layout,
                               const HeaderExtras& extras) {
  bool pcm = format.formatTag == kWaveFormatPcm;
  if (pcm && layout == HeaderLayout::kRiff && extras.beforeData.empty()) {
    OutputHeader canonical = CanonicalHeader(FormatView(format), 0);
    canonical.afterData = extras.afterData;
    return WithSizes(canonical, dataSize);
  }
  bool rf64 = layout == HeaderLayout::kRf64;
  HeaderBuilder b(format.blockAlign, extras.afterData);
  rf64 ? Rf64Start(b) : RiffStart(b);
  // PCM keeps the 16 bytes of the canonical header; other formats their whole fmt chunk.
  if (pcm) {
    FormatChunk(b, format.formatBody, kFormatBytes);
  } else if (format.formatSize <= kMaxFormatBody) {
    FormatChunk(b, format.formatBody, format.formatSize);
  } else {
    ShortenedFormatChunk(b, format);
  }
  // The WAVE rules ask for the frame count of every format other than PCM.
  if (format.kind != SampleKind::kPcm) {
    b.Tag("fact");
    b.Le32(4);
    rf64 ? b.Le32(kAllOnes) : b.Slot(SizeSlot::kFrames, 4);
  }
  b.Bytes(extras.beforeData.data(), extras.beforeData.size());
  if (!extras.beforeData.empty() && extras.dataOffsetWanted >= 0) {
    AlignData(b, extras.dataOffsetWanted);
  }
  b.Tag("data");
  rf64 ? b.Le32(kAllOnes) : b.Slot(SizeSlot::kDataSize, 4);
  return b.Finish(dataSize);
}

uint32_t DataPadding(const OutputHeader& header, uint64_t dataSize) {
  return header.afterData != 0 && dataSize % 2 == 1 ? 1 : 0;
}

// Chunks behind the data may need the pad byte as well.
uint64_t MaxRiffData(const OutputHeader& header) {
  uint64_t behind = header.afterData == 0 ? 0 : header.afterData + 1u;
  uint64_t fixed = header.bytes.size() - 8 + behind;
  return fixed > kAllOnes ? 0 : kAllOnes - fixed;
}

bool RewriteSizes(int fd, const OutputHeader& header, uint64_t dataSize) {
  for (const SizeSlot& slot : header.slots) {
    uint8_t bytes[8];
    StoreSlot(bytes, slot, SlotValue(header, slot, dataSize));
    if (FileSeek(fd, slot.offset, kSeekSet) != slot.offset ||
        FileWrite(fd, bytes, slot.width) != slot.width) {
      return false;
    }
  }
  return true;
}

}  // namespace vorlandix
