// Arbitrary bytes through the probe, read from memory through the same block reader that reads
// files. Besides what the sanitizers catch, every result is checked against the bytes: a
// rejection leaves the caller's record exactly as it was, and an acceptance points at a real
// data chunk header behind a real PCM fmt chunk whose fields the record holds.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>

#include "support/io/byte_source.h"
#include "wav/chunks/metadata_chunks.h"
#include "wav/format/byte_order.h"
#include "wav/format/chunk_writer.h"
#include "wav/format/probe.h"
#include "wav/format/wav_description.h"

namespace vorlandix {
namespace {

constexpr uint8_t kUntouched = 0xA5;
// The smallest file the probe can accept: RIFF header, a 16-byte fmt chunk, a data chunk header.
constexpr int32_t kSmallestDataOffset = 12 + 8 + kFormatBytes + 8;

void Require(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "probe_fuzzer: %s\n", what);
    std::abort();
  }
}

// A "fmt " chunk header before `end` whose size admits the 16 format bytes and whose format
// bytes are those of the record.
bool HasFormatChunkBefore(const uint8_t* data, size_t end, const WavInfo& info) {
  uint8_t format[kFormatBytes];
  EncodeFormat(info, format);
  for (size_t p = 12; p + 8 + kFormatBytes <= end; ++p) {
    if (LoadLe32(data + p) == FourCc("fmt ") && LoadLe32(data + p + 4) >= kFormatBytes &&
        std::memcmp(data + p + 8, format, kFormatBytes) == 0) {
      return true;
    }
  }
  return false;
}

void CheckAcceptance(const uint8_t* data, size_t size, const WavInfo& info) {
  Require(info.fmt.formatTag == kWaveFormatPcm, "accepted a format tag other than PCM");
  Require(info.dataOffset >= kSmallestDataOffset, "dataOffset before the first possible chunk");
  auto offset = static_cast<size_t>(info.dataOffset);
  Require(offset <= size, "dataOffset beyond the end");
  Require(LoadLe32(data + offset - 8) == FourCc("data"), "no data tag before dataOffset");
  Require(LoadLe32(data + offset - 4) == info.dataSize, "dataSize not the stored size field");
  Require(HasFormatChunkBefore(data, offset - 8, info), "format fields from no fmt chunk");
}

// What --keep-metadata takes from the file: whole chunks within the limit, found where the
// description says, and every chunk beyond it left out unread.
void CheckKeptMetadata(MemorySource& source, const WavDescription* d) {
  if (d->problem != WavProblem::kNone) {
    return;
  }
  std::optional<KeptMetadata> read = ReadMetadataChunks(source, *d);
  Require(read.has_value(), "the described chunks cannot be read");
  const KeptMetadata& kept = *read;
  const MetadataSpans spans = TrailingMetadata(source, *d);
  uint64_t expected = 0;
  size_t leftOut = 0;
  for (const ChunkSpan& span : spans) {
    if (span.body == 0) {
      continue;
    }
    Require(span.body + int64_t{span.size} <= d->fileLength, "a chunk beyond the file");
    if (span.size > kMaxKeptChunkBody) {
      Require(leftOut < kept.leftOut.size() && kept.leftOut[leftOut++].size == span.size,
              "a chunk beyond the limit not named");
    } else {
      expected += WholeChunkSize(span.size);
    }
  }
  Require(leftOut == kept.leftOut.size(), "a chunk named that was not left out");
  Require(kept.chunks.size() == expected, "kept chunks of another size");
}

// The full description of the same bytes: its sizes stay inside the file, and the dialog's
// acceptance is a strict view on it.
void CheckDescription(const uint8_t* data, size_t size, int usable) {
  MemorySource source(data, static_cast<int64_t>(size));
  WavDescription d;
  DescribeWavSource(source, &d);
  Require(d.fileLength == static_cast<int64_t>(size), "description of another length");
  if (d.problem == WavProblem::kNone || d.problem == WavProblem::kUnfinalized) {
    Require(d.dataOffset >= kSmallestDataOffset && d.dataOffset <= d.fileLength,
            "description's data outside the file");
    Require(d.dataPresent <= d.dataSize, "more data present than stated");
    Require(d.dataPresent <= static_cast<uint64_t>(d.fileLength - d.dataOffset),
            "more data present than the file holds");
    Require(d.problem == WavProblem::kUnfinalized || d.dataPresent == d.dataSize,
            "a finalized file missing data");
  }
  if (usable == 1) {
    Require(d.container == WavContainer::kRiff && d.fmt.formatTag == kWaveFormatPcm,
            "the dialog accepted what its rule refuses");
  }
  CheckKeptMetadata(source, &d);
}

}  // namespace
}  // namespace vorlandix

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vorlandix;
  if (size > static_cast<size_t>(std::numeric_limits<int32_t>::max())) {
    return -1;  // beyond what a byte source can state; never reached with libFuzzer's lengths
  }
  MemorySource source(data, static_cast<int64_t>(size));
  WavInfo info;
  std::memset(&info, kUntouched, sizeof info);
  WavInfo before = info;
  int usable = ProbeWavSource(source, &info);
  Require(usable == 0 || usable == 1, "result neither 0 nor 1");
  if (usable == 0) {
    Require(std::memcmp(&info, &before, sizeof info) == 0, "rejection changed the record");
  } else {
    CheckAcceptance(data, size, info);
  }
  CheckDescription(data, size, usable);
  return 0;
}
