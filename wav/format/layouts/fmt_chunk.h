#pragma once
// The fields of a fmt chunk, decoded from its body and encoded into one: the six every WAV file
// has, the extension of WAVE_FORMAT_EXTENSIBLE, and what kind of samples they describe. A
// description holds one as it holds the chunk; the header writer, the merge's format and the
// dialog's view read and write the same fields through this one codec.
#include <cstdint>

#include "wav/format/layouts/fmt_layout.h"

namespace vorlandix {

enum class SampleKind : uint8_t { kOther, kPcm, kFloat };

struct FmtChunk {
  uint16_t formatTag;
  uint16_t channels;
  uint32_t sampleRate;
  uint32_t byteRate;
  uint16_t blockAlign;
  uint16_t bitsPerSample;
  // The extension; 0 where the body has none.
  uint16_t extensionSize;  // cbSize
  uint16_t validBits;
  uint32_t channelMask;
  uint8_t subformat[16];
  // Decoded from the fields: the kind of samples, and the extensible subformat's leading 16 bits
  // (else formatTag).
  SampleKind kind;
  uint16_t subformatTag;
};

enum class FmtDecode : uint8_t {
  kKnown,        // PCM or IEEE float samples
  kUnsupported,  // another format tag or extensible subformat
  kTooShort,     // an extensible body shorter than its extension
};

// Decodes a body of `size` bytes (at least kFmtCommonBody, and min(size, kFmtExtensibleBody) of
// them readable) into *fmt, every field set.
FmtDecode DecodeFmt(const uint8_t* body, uint32_t size, FmtChunk* fmt);

// The first `size` bytes of the body the fields make: kFmtCommonBody (the six common fields),
// kFmtPlainBody (and cbSize) or kFmtExtensibleBody (and the extension).
void EncodeFmt(const FmtChunk& fmt, uint32_t size, uint8_t* out);

// The subformat GUID of a WAVE format tag.
void SubformatOfTag(uint16_t tag, uint8_t out[16]);

}  // namespace vorlandix
