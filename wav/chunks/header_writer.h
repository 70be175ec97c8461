#pragma once
// The one writer of output headers: the canonical 44-byte PCM header, and the command line's
// headers that carry the first input's format, in RIFF or RF64 (EBU Tech 3306).
// A header is built for the data size expected; once the join knows what it copied, the size
// fields alone are rewritten.
#include <cstdint>
#include <vector>

#include "support/io/write_error.h"
#include "wav/chunks/data_placement.h"
#include "wav/format/wav_description.h"
#include "wav/format/wav_info.h"

namespace vorlandix {

enum class HeaderLayout : uint8_t { kRiff, kRf64 };

// The container a header of this layout opens: "RIFF" or "RF64".
inline const char* LayoutName(HeaderLayout layout) {
  return ContainerName(layout == HeaderLayout::kRf64 ? WavContainer::kRf64 : WavContainer::kRiff);
}

// A size field of the header and what it counts.
struct SizeSlot {
  enum Kind : uint8_t { kRiffSize, kDataSize, kFrames } kind;
  uint8_t width;  // 4 or 8 bytes
  int64_t offset;
};

struct OutputHeader {
  std::vector<uint8_t> bytes;
  std::vector<SizeSlot> slots;
  uint16_t blockAlign;  // for the frame counts
  // The chunks written behind the data, which the RIFF size counts, with the pad byte that then
  // follows odd-sized data; 0 when nothing follows the data.
  uint64_t afterData = 0;
};

// What the command line adds to a header: whole chunks (header, body, pad byte) placed before the
// data chunk, and the size of the chunks it writes behind the data once they are copied. When
// dataOffsetWanted is not -1, a JUNK chunk before the data chunk puts the data at that offset
// modulo kDataAlignment (where the inputs' data lie, see data_placement.h), when an even-sized
// one can.
struct HeaderExtras {
  std::vector<uint8_t> beforeData;
  uint64_t afterData = 0;
  int32_t dataOffsetWanted = -1;
};

// RIFF, a 16-byte fmt chunk with the six format fields, data: what the dialog writes.
OutputHeader CanonicalHeader(const WavInfo& format, uint64_t dataSize);

// The header of a join's output. A PCM (tag 1) join in RIFF with nothing before its data gets
// the canonical 44-byte header wherever that puts the data where they are wanted. Any other
// header holds, in this order:
// - RIFF, or RF64 with its ds64 chunk (every 32-bit size 0xFFFFFFFF, the 64-bit sizes in ds64);
// - the fmt chunk: 16 bytes for PCM, else the input's own, cut to the fields its format defines
//   where it is longer than kMaxFormatBody;
// - a fact chunk with the frame count, for every format other than PCM;
// - the extras before the data;
// - a JUNK chunk where one puts the data where they are wanted.
OutputHeader BuildOutputHeader(const WavDescription& format, uint64_t dataSize, HeaderLayout layout,
                               const HeaderExtras& extras = {});

// The pad byte that follows data of this size when chunks come behind it: 0 or 1 byte.
uint32_t DataPadding(const OutputHeader& header, uint64_t dataSize);

// The most data a RIFF file with this header can state.
uint64_t MaxRiffData(const OutputHeader& header);

// Writes every size field for dataSize into the open output; false when a seek or write fails,
// with the system's error in *error.
bool RewriteSizes(int fd, const OutputHeader& header, uint64_t dataSize, WriteError* error);

}  // namespace vorlandix
