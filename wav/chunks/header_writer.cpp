#include "wav/chunks/header_writer.h"

#include <algorithm>
#include <cstring>

#include "support/files/file_io.h"
#include "support/files/file_probe.h"
#include "wav/format/byte_order.h"
#include "wav/format/chunk_writer.h"
#include "wav/format/layouts/ds64_layout.h"

namespace vorlandix {
namespace {

constexpr uint32_t kAllOnes = 0xFFFFFFFFu;

uint64_t SlotValue(const OutputHeader& header, const SizeSlot& slot, uint64_t dataSize) {
  switch (slot.kind) {
    case SizeSlot::kRiffSize:
      return static_cast<uint64_t>(header.bytes.size()) - 8 + dataSize +
             DataPadding(header, dataSize) + header.afterData;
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
  if (slot.width == 8) {
    StoreLe64(at, value);
  } else {
    StoreLe32(at, static_cast<uint32_t>(value));
  }
}

// Every size field of the header, for dataSize.
OutputHeader WithSizes(OutputHeader header, uint64_t dataSize) {
  for (const SizeSlot& slot : header.slots) {
    StoreSlot(header.bytes.data() + slot.offset, slot, SlotValue(header, slot, dataSize));
  }
  return header;
}

// The header being built; a base of the builder, so that it exists before the writer.
struct HeaderStore {
  OutputHeader header_;
};

// The header's chunks, through the one chunk writer, and the size fields that follow the data
// size.
class HeaderBuilder : private HeaderStore, public ChunkWriter {
 public:
  explicit HeaderBuilder(uint16_t blockAlign, uint64_t afterData = 0)
      : HeaderStore(), ChunkWriter(&header_.bytes) {
    header_.blockAlign = blockAlign;
    header_.afterData = afterData;
  }
  HeaderBuilder(const HeaderBuilder&) = delete;
  HeaderBuilder& operator=(const HeaderBuilder&) = delete;

  // A size field here, zero until the sizes are stored.
  void Slot(SizeSlot::Kind kind, uint8_t width) {
    SlotAt(kind, width, size());
    Zeros(width);
  }
  // A size field at a position already written.
  void SlotAt(SizeSlot::Kind kind, uint8_t width, size_t offset) {
    header_.slots.push_back({kind, width, static_cast<int64_t>(offset)});
  }

  OutputHeader Finish(uint64_t dataSize) const { return WithSizes(header_, dataSize); }
};

// The RF64 header: the 32-bit sizes are all ones; ds64 holds the RIFF size, the data size and
// the frame count, with an empty table.
void Rf64Start(HeaderBuilder& b) {
  b.Tag(ContainerTag(WavContainer::kRf64));
  b.Le32(kAllOnes);
  b.Tag("WAVE");
  size_t ds64 = b.Begin("ds64");
  b.Zeros(kDs64Body);
  b.SlotAt(SizeSlot::kRiffSize, 8, ds64 + kDs64RiffSizeAt);
  b.SlotAt(SizeSlot::kDataSize, 8, ds64 + kDs64DataSizeAt);
  b.SlotAt(SizeSlot::kFrames, 8, ds64 + kDs64FramesAt);
  b.End(ds64);
}

void RiffStart(HeaderBuilder& b) {
  b.Tag(ContainerTag(WavContainer::kRiff));
  b.Slot(SizeSlot::kRiffSize, 4);
  b.Tag("WAVE");
}

void FormatChunk(HeaderBuilder& b, const uint8_t* body, uint32_t size) {
  b.Chunk(FourCc("fmt "), body, size);
}

// A fmt chunk longer than the description keeps: its extension beyond what the format defines
// is left out, and cbSize says so, so that the chunk stays whole.
void ShortenedFormatChunk(HeaderBuilder& b, const FmtChunk& fmt) {
  bool extensible = fmt.formatTag == kWaveFormatExtensible;
  FmtChunk shortened = fmt;
  shortened.extensionSize = extensible ? kFmtExtensibleExtension : 0;
  const uint32_t size = extensible ? kFmtExtensibleBody : kFmtPlainBody;
  uint8_t body[kFmtExtensibleBody];
  EncodeFmt(shortened, size, body);
  FormatChunk(b, body, size);
}

// A JUNK chunk (header and zeros) before the data chunk's header, so that the data begin at
// `wanted` modulo kDataAlignment. None when they lie there already or an odd body would be needed.
void AlignData(HeaderBuilder& b, int32_t wanted) {
  int64_t body = AlignmentJunk(static_cast<int64_t>(b.size()), wanted);
  if (body < 0) {
    return;
  }
  size_t junk = b.Begin("JUNK");
  b.Zeros(static_cast<size_t>(body));
  b.End(junk);
}

}  // namespace

OutputHeader CanonicalHeader(const WavInfo& format, uint64_t dataSize) {
  uint8_t body[kFmtCommonBody];
  EncodeFmt(format.fmt, kFmtCommonBody, body);
  HeaderBuilder b(format.fmt.blockAlign);
  RiffStart(b);
  FormatChunk(b, body, kFmtCommonBody);
  b.Tag("data");
  b.Slot(SizeSlot::kDataSize, 4);
  return b.Finish(dataSize);
}

OutputHeader BuildOutputHeader(const WavDescription& format, uint64_t dataSize, HeaderLayout layout,
                               const HeaderExtras& extras) {
  bool pcm = format.fmt.formatTag == kWaveFormatPcm;
  constexpr int64_t kCanonicalDataChunk = 36;
  if (pcm && layout == HeaderLayout::kRiff && extras.beforeData.empty() &&
      AlignmentJunk(kCanonicalDataChunk, extras.dataOffsetWanted) < 0) {
    OutputHeader canonical = CanonicalHeader(FormatView(format), 0);
    canonical.afterData = extras.afterData;
    return WithSizes(canonical, dataSize);
  }
  bool rf64 = layout == HeaderLayout::kRf64;
  HeaderBuilder b(format.fmt.blockAlign, extras.afterData);
  rf64 ? Rf64Start(b) : RiffStart(b);
  // PCM keeps the 16 bytes of the canonical header; other formats their whole fmt chunk.
  if (pcm) {
    FormatChunk(b, format.formatBody, kFmtCommonBody);
  } else if (format.formatSize <= kMaxFormatBody) {
    FormatChunk(b, format.formatBody, format.formatSize);
  } else {
    ShortenedFormatChunk(b, format.fmt);
  }
  // The WAVE rules ask for the frame count of every format other than PCM.
  if (format.fmt.kind != SampleKind::kPcm) {
    size_t fact = b.Begin("fact");
    rf64 ? b.Le32(kAllOnes) : b.Slot(SizeSlot::kFrames, 4);
    b.End(fact);
  }
  b.Bytes(extras.beforeData.data(), extras.beforeData.size());
  AlignData(b, extras.dataOffsetWanted);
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
  uint64_t fixed = static_cast<uint64_t>(header.bytes.size()) - 8 + behind;
  return fixed > kAllOnes ? 0 : kAllOnes - fixed;
}

bool RewriteSizes(int fd, const OutputHeader& header, uint64_t dataSize, WriteError* error) {
  for (const SizeSlot& slot : header.slots) {
    uint8_t bytes[8];
    StoreSlot(bytes, slot, SlotValue(header, slot, dataSize));
    if (FileSeek64(fd, slot.offset, kSeekSet) != slot.offset) {
      *error = LastWriteError();
      return false;
    }
    if (WriteFully(fd, bytes, slot.width, error) != slot.width) {
      return false;
    }
  }
  return true;
}

}  // namespace vorlandix
