#pragma once
// Everything the chunk walk learns about a WAV file: its container, its fmt chunk as it stands,
// where its data lie and how much of them the file holds, or why it cannot be used. The
// dialog's probe and the command line read the same description; each applies its own rule.
#include <array>
#include <cstdint>

#include "support/io/byte_source.h"
#include "wav/format/byte_order.h"
#include "wav/format/layouts/fmt_chunk.h"

namespace vorlandix {

enum class WavContainer : uint8_t { kRiff, kRf64, kBw64 };

// "RIFF", "RF64" or "BW64": the tag that opens such a file.
inline const char* ContainerName(WavContainer container) {
  return kContainerTags[static_cast<int>(container)];
}
constexpr uint32_t ContainerTag(WavContainer container) {
  return FourCc(kContainerTags[static_cast<int>(container)]);
}

// Why a file cannot be used, one value per kind of damage. kUnfinalized describes a file that
// can still be read: its data size is 0 or all ones while samples follow, or it runs past the
// end of the file (a recorder that stopped before it wrote its sizes).
enum class WavProblem : uint8_t {
  kNone,
  kMissing,            // no such file
  kNotRegular,         // a folder, FIFO or device
  kUnreadable,         // it exists but cannot be opened or read
  kTooManyOpen,        // it cannot be opened now: as many files are open as the system allows
  kNotWave,            // not RIFF/RF64/BW64 with form type WAVE
  kNoDs64,             // RF64 or BW64 without the ds64 chunk that holds its sizes
  kNoFormat,           // no fmt chunk before the data
  kFormatTooShort,     // a fmt chunk too short for its format tag
  kUnsupportedFormat,  // a format tag (or extensible subformat) other than PCM or IEEE float
  kNoData,             // no data chunk behind the fmt chunk
  kChunkPastEnd,       // a chunk that runs past the end of the file before the data chunk
  kFormatAfterData,    // the only data chunk lies before the fmt chunk
  // A format that describes no audio: no channels, no rate, or a block align that is not the
  // channels times the bytes of a sample. The walk goes on to the data chunk, so that the
  // dialog's rule, which asks only for the tag, can still take the file.
  kNoAudio,
  kUnfinalized,
};

// The fmt body a description keeps: the 40 bytes of WAVE_FORMAT_EXTENSIBLE and room to spare.
constexpr uint32_t kMaxFormatBody = 64;

// The chunks a joined recording can carry over from its first input, in the order it writes them.
enum MetadataChunk : uint8_t { kBextChunk, kIxmlChunk, kListInfoChunk, kMetadataChunks };

// Where a chunk's body lies and its size; body 0 (no body starts there) when the file has none.
struct ChunkSpan {
  int64_t body;
  uint32_t size;
};

// One span for each metadata kind.
using MetadataSpans = std::array<ChunkSpan, kMetadataChunks>;

struct WavDescription {
  WavProblem problem;
  WavContainer container;
  // The fmt chunk's size field and its body (the first kMaxFormatBody bytes of it).
  uint32_t formatSize;
  uint8_t formatBody[kMaxFormatBody];
  // The fields of that body, decoded (see fmt_chunk.h).
  FmtChunk fmt;
  // The data chunk: its body's position, the size the file states (ds64's in RF64 and BW64),
  // the 32-bit size field as stored, and how many bytes of it the file holds.
  int64_t dataOffset;
  uint64_t dataSize;
  uint32_t dataSizeField;
  uint64_t dataPresent;
  int64_t fileLength;
  // The first bext, iXML and LIST/INFO chunk the walk passed on its way to the data chunk; their
  // bodies are not read. TrailingMetadata adds those behind the data.
  MetadataSpans metadata;
  // Where the file could not be opened (kMissing, kUnreadable): the system's error number of
  // the failed open (errno; on Windows its error code, see support/io/write_error.h), 0 where
  // it gave none.
  uint32_t openError;
};

// Walks the file's chunks and fills *description; every field is set, also when the problem
// is not kNone (those the walk did not reach are 0). The file is opened without blocking (only
// a regular file is read) and always closed again.
void DescribeWav(const char* path, WavDescription* description);
// The same, handing back the descriptor it read through (the caller closes it), so that what is
// found can be read again from the same open file; 0 when the file could not be opened.
int DescribeWavOpen(const char* path, WavDescription* description);
void DescribeWavSource(ByteSource& source, WavDescription* description);

// The description's metadata chunks, and behind the data chunk of a usable file those the walk to
// the data did not meet. Writers put LIST/INFO and iXML there too; the walk to the data does not
// look, so that describing a file costs no read beyond its header.
MetadataSpans TrailingMetadata(ByteSource& source, const WavDescription& description);

// Whether two files' samples can stand in one file byte for byte: every field that describes
// the samples agrees (tag, channels, rate, block align, bits; for extensible files also valid
// bits, channel mask and subformat). The byte rate and the extension size may differ, and an
// extensible PCM file whose bits are all valid and whose channel mask is none or the one plain
// PCM implies (front centre for mono, front left and right for stereo) holds the samples of a
// plain PCM file of the same fields.
bool SameSamples(const WavDescription& a, const WavDescription& b);

// Whether the command line joins the file: usable samples, or an unfinalized recording when the
// user asked to ignore its stated length.
bool JoinableFile(const WavDescription& d, bool ignoreLength);
// The data bytes such a file contributes: its stated size, or, for an unfinalized recording
// whose length is ignored, everything behind its data chunk's header in whole frames.
uint64_t JoinableDataSize(const WavDescription& d, bool ignoreLength);

// Whole frames in `bytes`; 0 when the block align is 0.
uint64_t FrameCount(const WavDescription& description, uint64_t bytes);

// The first `bytes` cut to whole frames of `frameBytes` bytes; all of them when it is 0.
uint64_t WholeFrameBytes(uint64_t bytes, uint64_t frameBytes);

}  // namespace vorlandix
