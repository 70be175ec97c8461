#pragma once
// Writes WAV-like files chunk by chunk, so a test can say exactly which bytes a file holds:
// chunks in any order, odd sizes with or without the pad byte, lying size fields, truncation.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/common/bytes.h"

namespace vorlandix::testing {

struct PcmFormat {
  uint16_t formatTag = 1;
  uint16_t channels = 2;
  uint32_t sampleRate = 44100;
  uint16_t bitsPerSample = 16;
  uint16_t blockAlign() const { return static_cast<uint16_t>(channels * bitsPerSample / 8); }
  uint32_t byteRate() const { return sampleRate * blockAlign(); }
};

class WavBuilder {
 public:
  // Starts with "RIFF", a size (patched by Bytes() unless set by RiffSize) and "WAVE".
  WavBuilder();

  // A chunk with the given body; declaredSize overrides the size field, pad adds the pad byte
  // behind an odd body.
  WavBuilder& Chunk(const std::string& tag, const std::vector<uint8_t>& body, bool pad = true);
  WavBuilder& ChunkWithSize(const std::string& tag, uint32_t declaredSize,
                            const std::vector<uint8_t>& body, bool pad = true);
  // A fmt chunk of 16 bytes plus extra (extra bytes follow the six fields).
  WavBuilder& Fmt(const PcmFormat& format = {}, const std::vector<uint8_t>& extra = {});
  WavBuilder& Data(const std::vector<uint8_t>& samples, bool pad = true);
  WavBuilder& Raw(const std::vector<uint8_t>& bytes);
  WavBuilder& RiffSize(uint32_t size);
  WavBuilder& Form(const std::string& fourcc);   // "WAVE" unless changed
  WavBuilder& Magic(const std::string& fourcc);  // "RIFF" unless changed ("RF64", "BW64")

  std::vector<uint8_t> Bytes() const;
  // The position the next chunk would start at: handy for expected offsets.
  uint32_t size() const { return static_cast<uint32_t>(bytes_.size()); }

 private:
  std::vector<uint8_t> bytes_;
  bool riffSizeSet_ = false;
};

std::vector<uint8_t> FmtBody(const PcmFormat& format);
// n bytes of a pattern that depends on seed, for telling samples apart.
std::vector<uint8_t> Samples(size_t n, uint8_t seed = 1);
// A canonical 44-byte-header file.
std::vector<uint8_t> CanonicalWav(const PcmFormat& format, const std::vector<uint8_t>& samples);
// Writes a canonical file of dataBytes sample bytes under a path of any spelling (wide names on
// Windows).
void WriteWav(const std::filesystem::path& path, size_t dataBytes);

}  // namespace vorlandix::testing
