// The one chunk walk: from the RIFF (or RF64/BW64) header, chunk by chunk, to the first data
// chunk behind the first fmt chunk. It never reads samples, and every size it reads is checked
// against the file's length before it is followed.
#include <algorithm>
#include <cstring>

#include "support/files/file_io.h"
#include "support/files/file_probe.h"
#include "support/io/block_reader.h"
#include "support/io/write_error.h"
#include "wav/format/byte_order.h"
#include "wav/format/layouts/ds64_layout.h"
#include "wav/format/sample_format.h"
#include "wav/format/wav_description.h"
#include "wav/format/wav_info.h"

namespace vorlandix {
namespace {

constexpr int32_t kRiffHeaderBytes = 12;
constexpr int32_t kChunkHeaderBytes = 8;
constexpr uint32_t kUnsetSize = 0xFFFFFFFFu;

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

// The RIFF size (bytes 4 to 7) is ignored: files in the wild carry 0, or a size from before
// they were cut or extended. The walk goes by the file's own length instead.
bool ReadContainer(BlockReader& reader, WavContainer* container) {
  uint8_t bytes[kRiffHeaderBytes];
  if (!reader.ReadAt(0, bytes, kRiffHeaderBytes) || LoadLe32(bytes + 8) != FourCc("WAVE")) {
    return false;
  }
  uint32_t magic = LoadLe32(bytes);
  for (WavContainer kind : {WavContainer::kRiff, WavContainer::kRf64, WavContainer::kBw64}) {
    if (magic == ContainerTag(kind)) {
      *container = kind;
      return true;
    }
  }
  return false;
}

bool IsPrintable(uint8_t c) {
  return c >= 0x20 && c <= 0x7E;
}

bool StartsWithPrintableTag(BlockReader& reader, int64_t position) {
  uint8_t tag[4];
  return reader.ReadAt(position, tag, 4) && std::all_of(tag, tag + 4, IsPrintable);
}

// A plausible chunk header: a printable tag and a body that ends within the file. A data
// chunk may run past the end (an unfinalized recording) and still be one.
bool StartsChunk(BlockReader& reader, int64_t position) {
  ChunkHeader chunk;
  if (!StartsWithPrintableTag(reader, position) || !ReadChunkHeader(reader, position, &chunk)) {
    return false;
  }
  return chunk.tag == FourCc("data") || chunk.body + chunk.size <= reader.length();
}

// Where the chunk after this one begins. RIFF pads an odd body to an even size, with a zero
// byte by the rules, but files in the wild omit the pad byte, and some writers pad with a
// printable one (a space, an 'A'). A zero byte cannot begin a tag, so it is a pad. Otherwise
// the position that begins a plausible chunk wins; when both or neither do, four printable
// bytes right behind the body mean the pad was left out.
int64_t NextChunk(BlockReader& reader, const ChunkHeader& chunk) {
  int64_t unpadded = chunk.body + chunk.size;
  if ((chunk.size & 1) == 0 || unpadded >= reader.length()) {
    return unpadded;
  }
  int64_t padded = unpadded + 1;
  uint8_t pad = 0;
  if (reader.ReadAt(unpadded, &pad, 1) && pad == 0) {
    return padded;
  }
  bool atUnpadded = StartsChunk(reader, unpadded);
  if (atUnpadded != StartsChunk(reader, padded)) {
    return atUnpadded ? unpadded : padded;
  }
  return StartsWithPrintableTag(reader, unpadded) ? unpadded : padded;
}

// Records the first chunk of each metadata kind; a LIST chunk counts only with list type INFO
// (LIST/adtl holds labels of the file's own cue points, which a join does not keep).
void NoteMetadata(BlockReader& reader, const ChunkHeader& chunk, MetadataSpans* spans) {
  int kind = kMetadataChunks;
  uint8_t listType[4];
  if (chunk.tag == FourCc("bext")) {
    kind = kBextChunk;
  } else if (chunk.tag == FourCc("iXML")) {
    kind = kIxmlChunk;
  } else if (chunk.tag == FourCc("LIST") && chunk.size >= 4 &&
             reader.ReadAt(chunk.body, listType, 4) && LoadLe32(listType) == FourCc("INFO")) {
    kind = kListInfoChunk;
  }
  if (kind == kMetadataChunks || (*spans)[kind].body != 0 ||
      chunk.body + chunk.size > reader.length()) {
    return;
  }
  (*spans)[kind] = {chunk.body, chunk.size};
}

// Whether the format can describe samples at all: channels, a rate, and frames of whole samples.
// Plain PCM may hold its samples in containers wider than themselves
// (24 bits in 4 bytes, 16 bits in a 4-byte block of one channel), as writers do and readers
// take; every other format's block is its channels' samples exactly.
bool DescribesAudio(const WavDescription& d) {
  const FmtChunk& f = d.fmt;
  uint32_t sampleBytes = (uint32_t{f.bitsPerSample} + 7) / 8;
  if (f.channels == 0 || f.sampleRate == 0 || f.blockAlign == 0) {
    return false;
  }
  if (f.formatTag == kWaveFormatPcm) {
    return f.blockAlign % f.channels == 0 && f.blockAlign / f.channels >= sampleBytes;
  }
  return f.blockAlign == f.channels * sampleBytes;
}

class Walk {
 public:
  Walk(BlockReader& reader, WavDescription* d) : reader_(reader), d_(d) {}

  WavProblem Run() {
    if (!ReadContainer(reader_, &d_->container)) {
      return WavProblem::kNotWave;
    }
    int64_t position = kRiffHeaderBytes;
    if (d_->container != WavContainer::kRiff && !ReadDs64(&position)) {
      return WavProblem::kNoDs64;
    }
    // Each step moves at least one chunk header forward, so the walk ends.
    for (;;) {
      ChunkHeader chunk;
      if (!ReadChunkHeader(reader_, position, &chunk)) {
        if (position < reader_.length()) {
          return WavProblem::kChunkPastEnd;  // a header cut short
        }
        if (!haveFormat_) {
          return WavProblem::kNoFormat;
        }
        return dataBeforeFormat_ ? WavProblem::kFormatAfterData : WavProblem::kNoData;
      }
      NoteMetadata(reader_, chunk, &d_->metadata);
      if (chunk.tag == FourCc("fmt ") && !haveFormat_) {
        WavProblem problem = ReadFormat(chunk);
        if (problem != WavProblem::kNone) {
          return problem;
        }
        haveFormat_ = true;
      } else if (chunk.tag == FourCc("data") && haveFormat_) {
        WavProblem problem = TakeData(chunk);
        return DescribesAudio(*d_) ? problem : WavProblem::kNoAudio;
      } else if (chunk.tag == FourCc("data")) {
        dataBeforeFormat_ = true;
      }
      position = NextChunk(reader_, chunk);
      if (position > reader_.length()) {
        return WavProblem::kChunkPastEnd;
      }
    }
  }

 private:
  // EBU Tech 3306: ds64 comes first and holds the sizes that do not fit 32 bits.
  bool ReadDs64(int64_t* position) {
    ChunkHeader chunk;
    uint8_t bytes[kDs64Sizes];
    if (!ReadChunkHeader(reader_, *position, &chunk) || chunk.tag != FourCc("ds64") ||
        chunk.size < static_cast<uint32_t>(kDs64Sizes) ||
        !reader_.ReadAt(chunk.body, bytes, kDs64Sizes)) {
      return false;
    }
    ds64DataSize_ = LoadLe64(bytes + kDs64DataSizeAt);
    *position = NextChunk(reader_, chunk);
    return true;
  }

  // The first fmt chunk decides the format; later ones are skipped as any other chunk.
  WavProblem ReadFormat(const ChunkHeader& chunk) {
    uint8_t body[kMaxFormatBody];
    if (chunk.size < kFmtCommonBody) {
      return WavProblem::kFormatTooShort;
    }
    auto kept = static_cast<int32_t>(std::min(chunk.size, kMaxFormatBody));
    if (!reader_.ReadAt(chunk.body, body, kept)) {
      return WavProblem::kChunkPastEnd;
    }
    return DecodeFormatBody(body, chunk.size, d_);
  }

  // The size is taken as stored (in RF64 and BW64 from ds64 when the field is all ones); what
  // the file actually holds is measured beside it.
  WavProblem TakeData(const ChunkHeader& chunk) {
    bool wide = d_->container != WavContainer::kRiff && chunk.size == kUnsetSize;
    d_->dataOffset = chunk.body;
    d_->dataSizeField = chunk.size;
    d_->dataSize = wide ? ds64DataSize_ : chunk.size;
    auto held = static_cast<uint64_t>(reader_.length() - chunk.body);
    d_->dataPresent = std::min(d_->dataSize, held);
    // A size of 0 is unset only when samples, not another chunk, follow the header.
    bool unset = (d_->dataSize == 0 && !StartsChunk(reader_, chunk.body)) ||
                 (!wide && chunk.size == kUnsetSize);
    if ((unset && held > 0) || d_->dataSize > held) {
      return WavProblem::kUnfinalized;
    }
    return WavProblem::kNone;
  }

  BlockReader& reader_;
  WavDescription* d_;
  bool haveFormat_ = false;
  bool dataBeforeFormat_ = false;
  uint64_t ds64DataSize_ = 0;
};

}  // namespace

void DescribeWavSource(ByteSource& source, WavDescription* description) {
  std::memset(description, 0, sizeof *description);
  int64_t length = source.Length();
  if (length < 0) {
    description->problem = WavProblem::kUnreadable;
    return;
  }
  description->fileLength = length;
  BlockReader reader(source, length);
  description->problem = Walk(reader, description).Run();
}

// Behind the data (and its pad byte, when the next chunk starts behind one), chunk by chunk to
// the end of the file. What follows there is often not a chunk at all (a writer's leftovers), so
// the walk ends quietly at the first header that is cut short or whose body leaves the file.
MetadataSpans TrailingMetadata(ByteSource& source, const WavDescription& d) {
  MetadataSpans spans = d.metadata;
  if (d.problem != WavProblem::kNone) {
    return spans;
  }
  BlockReader reader(source, d.fileLength);
  int64_t position = d.dataOffset + static_cast<int64_t>(d.dataSize);
  if (d.dataSize % 2 == 1 && !StartsChunk(reader, position)) {
    ++position;
  }
  ChunkHeader chunk;
  while (ReadChunkHeader(reader, position, &chunk) && chunk.body + chunk.size <= reader.length()) {
    NoteMetadata(reader, chunk, &spans);
    position = NextChunk(reader, chunk);
  }
  return spans;
}

void DescribeWav(const char* path, WavDescription* description) {
  int fd = DescribeWavOpen(path, description);
  if (fd != 0) {
    FileClose(fd);
  }
}

int DescribeWavOpen(const char* path, WavDescription* description) {
  OpenFault fault = OpenFault::kNone;
  int64_t length = 0;
  int fd = FileOpenRegular(path, &fault, &length);
  if (fd == 0) {
    WriteError cause = LastWriteError();
    std::memset(description, 0, sizeof *description);
    description->problem = fault == OpenFault::kMissing       ? WavProblem::kMissing
                           : fault == OpenFault::kNotRegular  ? WavProblem::kNotRegular
                           : fault == OpenFault::kTooManyOpen ? WavProblem::kTooManyOpen
                                                              : WavProblem::kUnreadable;
    bool systems = fault == OpenFault::kMissing || fault == OpenFault::kDenied;
    description->openError = systems ? cause.code : 0;
    return 0;
  }
  FileSource source(fd, 0, length);
  DescribeWavSource(source, description);
  return fd;
}

}  // namespace vorlandix
