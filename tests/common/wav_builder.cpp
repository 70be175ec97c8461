/*
 * Assembles RIFF files in memory by appending chunks behind a 12-byte header. Calls return the
 * builder, so they chain, and their order is the order in the file. Header fields are overwritten
 * in place, while the RIFF size is filled in only when Bytes() makes its copy.
 */
#include "tests/common/wav_builder.h"

#include <fstream>

namespace vorlandix::testing {

namespace {
void Append(std::vector<uint8_t>* out, const std::vector<uint8_t>& more) {
  out->insert(out->end(), more.begin(), more.end());
}
void AppendTag(std::vector<uint8_t>* out, const std::string& tag) {
  for (size_t i = 0; i < 4; ++i) {
    // Short tags are filled with spaces and longer ones cut at four characters.
    out->push_back(i < tag.size() ? static_cast<uint8_t>(tag[i]) : ' ');
  }
}
}  // namespace

WavBuilder::WavBuilder() {
  AppendTag(&bytes_, "RIFF");
  Append(&bytes_, Le32(0));
  AppendTag(&bytes_, "WAVE");
}

WavBuilder& WavBuilder::Chunk(const std::string& tag, const std::vector<uint8_t>& body, bool pad) {
  return ChunkWithSize(tag, static_cast<uint32_t>(body.size()), body, pad);
}

WavBuilder& WavBuilder::ChunkWithSize(const std::string& tag, uint32_t declaredSize,
                                      const std::vector<uint8_t>& body, bool pad) {
  AppendTag(&bytes_, tag);
  Append(&bytes_, Le32(declaredSize));
  Append(&bytes_, body);
  // Padding follows the real body, not the declared size, and is not counted in the size field: a
  // 3-byte body takes 8 + 3 + 1 = 12 bytes.
  if (pad && body.size() % 2 == 1) {
    bytes_.push_back(0);
  }
  return *this;
}

std::vector<uint8_t> FmtBody(const PcmFormat& f) {
  std::vector<uint8_t> body;
  Append(&body, Le16(f.formatTag));
  Append(&body, Le16(f.channels));
  Append(&body, Le32(f.sampleRate));
  // For the default format this is 44100 * 4 = 176400.
  Append(&body, Le32(f.byteRate()));
  Append(&body, Le16(f.blockAlign()));
  Append(&body, Le16(f.bitsPerSample));
  return body;
}

WavBuilder& WavBuilder::Fmt(const PcmFormat& format, const std::vector<uint8_t>& extra) {
  std::vector<uint8_t> body = FmtBody(format);
  Append(&body, extra);
  return Chunk("fmt ", body);
}

WavBuilder& WavBuilder::Data(const std::vector<uint8_t>& samples, bool pad) {
  return Chunk("data", samples, pad);
}

WavBuilder& WavBuilder::Raw(const std::vector<uint8_t>& bytes) {
  Append(&bytes_, bytes);
  return *this;
}

WavBuilder& WavBuilder::RiffSize(uint32_t size) {
  std::vector<uint8_t> le = Le32(size);
  std::copy(le.begin(), le.end(), bytes_.begin() + 4);
  // A flag rather than a test for 0, so that 0 can be set on purpose.
  riffSizeSet_ = true;
  return *this;
}

WavBuilder& WavBuilder::Form(const std::string& fourcc) {
  for (size_t i = 0; i < 4; ++i) {
    // Unlike AppendTag this does not fill up short names, so fourcc must hold four characters.
    bytes_[8 + i] = static_cast<uint8_t>(fourcc[i]);
  }
  return *this;
}

WavBuilder& WavBuilder::Magic(const std::string& fourcc) {
  for (size_t i = 0; i < 4; ++i) {
    bytes_[i] = static_cast<uint8_t>(fourcc[i]);
  }
  return *this;
}

std::vector<uint8_t> WavBuilder::Bytes() const {
  std::vector<uint8_t> out = bytes_;
  if (!riffSizeSet_) {
    // The size leaves out the first 8 bytes: 100 sample bytes make a 144-byte file that says 136.
    // Only the copy is patched, so building can go on afterwards.
    std::vector<uint8_t> le = Le32(static_cast<uint32_t>(out.size() - 8));
    std::copy(le.begin(), le.end(), out.begin() + 4);
  }
  return out;
}

std::vector<uint8_t> Samples(size_t n, uint8_t seed) {
  std::vector<uint8_t> out(n);
  uint32_t x = seed * 2654435761u + 1;
  for (auto& b : out) {
    x = x * 1103515245u + 12345u;
    // Takes bits 16 to 23, as the lowest bits of such a generator repeat quickly.
    b = static_cast<uint8_t>(x >> 16);
  }
  return out;
}

std::vector<uint8_t> CanonicalWav(const PcmFormat& format, const std::vector<uint8_t>& samples) {
  return WavBuilder().Fmt(format).Data(samples).Bytes();
}

void WriteWav(const std::filesystem::path& path, size_t dataBytes) {
  std::vector<uint8_t> bytes = CanonicalWav({}, Samples(dataBytes));
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

}  // namespace vorlandix::testing
