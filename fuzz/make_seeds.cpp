// Seeds for the fuzz targets. make_seeds PROBE_DIR JOIN_DIR writes the shapes the test fixtures
// build (odd chunks with and without pad bytes, lying sizes, chunks in unusual orders, cuts)
// into PROBE_DIR beside what other writers put there, then pairs every file of PROBE_DIR with a
// plain file into join inputs (layout in join_fuzzer.cpp), cycling through the join's options.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/common/temp_dir.h"
#include "tests/common/wav_builder.h"

namespace vorlandix {
namespace {

using testing::CanonicalWav;
using testing::FmtBody;
using testing::Le16;
using testing::Le32;
using testing::PcmFormat;
using testing::Samples;
using testing::WavBuilder;
using Bytes = std::vector<uint8_t>;

// Builds the fuzz inputs in two passes. BuilderSeeds returns named byte images of small WAV files,
// regular and malformed, and main writes them into the probe directory. Main then lists that
// directory, so files already there take part too, and JoinInput packs each with the same plain
// file, once in first and once in second place. The order matters, since the second pass reads
// from disk what the first wrote.
Bytes Text(const std::string& s) {
  return {s.begin(), s.end()};
}

std::vector<std::pair<std::string, Bytes>> BuilderSeeds() {
  const PcmFormat cd;
  PcmFormat mono8{1, 1, 8000, 8};
  PcmFormat wide{1, 6, 96000, 24};
  // The LIST body is built by hand: the INFO type, then an ICMT header whose little-endian size 10
  // counts the ten characters of the comment. Changing the comment's length means changing that
  // size.
  Bytes listText = Text("INFOICMT");
  Bytes comment = Text("metadata!!");
  listText.insert(listText.end(), {10, 0, 0, 0});
  listText.insert(listText.end(), comment.begin(), comment.end());
  // 300 empty chunks of 8 header bytes each put 2400 bytes between fmt and data. The data chunk is
  // added in the table below.
  WavBuilder many;
  many.Fmt(mono8);
  for (int i = 0; i < 300; ++i) {
    many.Chunk("JUNK", {});
  }
  Bytes canonical = CanonicalWav(cd, Samples(64));
  Bytes fmt14 = FmtBody(cd);
  // Two bytes short of the 16 that a PCM fmt body has.
  fmt14.resize(14);
  // Names become file names, so they must differ. ChunkWithSize states a size independent of the
  // body: 0x80000010 is 16 with the top bit set, negative when read as a signed 32-bit value. The
  // cuts count from a 44-byte canonical header (12 RIFF, 24 fmt, 8 data header): 30 stops after 10
  // of the 16 format bytes, 44 keeps the data header but no samples.
  std::vector<std::pair<std::string, Bytes>> seeds = {
      {"canonical", canonical},
      {"empty-data", CanonicalWav(cd, {})},
      {"beyond-one-block", CanonicalWav(cd, Samples(16384 + 17))},
      {"mono8", CanonicalWav(mono8, Samples(33))},
      {"six-channels-24bit", CanonicalWav(wide, Samples(36))},
      {"fmt18", WavBuilder().Fmt(cd, Le16(0)).Data(Samples(8)).Bytes()},
      {"fmt14", WavBuilder().Chunk("fmt ", fmt14).Data(Samples(4)).Bytes()},
      {"float", WavBuilder().Fmt({3, 2, 44100, 32}).Data(Samples(16)).Bytes()},
      {"extensible", WavBuilder().Fmt({0xFFFE, 2, 44100, 16}, Le16(22)).Data(Samples(8)).Bytes()},
      // A whole extensible body (valid bits, mask, the PCM subformat GUID), and RF64 whose
      // sizes stand in ds64.
      {"extensible-pcm-guid",
       WavBuilder()
           .Fmt({0xFFFE, 2, 44100, 16}, {22, 0, 16,   0, 3,    0, 0, 0,    1, 0,    0,    0,
                                         0,  0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71})
           .Data(Samples(8))
           .Bytes()},
      {"rf64", WavBuilder()
                   .Magic("RF64")
                   .Chunk("ds64", Bytes{60, 0, 0, 0, 0, 0, 0, 0, 8, 0, 0, 0, 0, 0,
                                        0,  0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})
                   .Fmt(cd)
                   .ChunkWithSize("data", 0xFFFFFFFFu, Samples(8))
                   .Bytes()},
      {"list-before-data", WavBuilder().Fmt(cd).Chunk("LIST", listText).Data(Samples(6)).Bytes()},
      {"bext-first",
       WavBuilder().Chunk("bext", Text("fmt data ")).Fmt(cd).Data(Samples(6)).Bytes()},
      {"data-fmt-data", WavBuilder().Data(Samples(4)).Fmt(cd).Data(Samples(10)).Bytes()},
      {"odd-unpadded",
       WavBuilder().Fmt(cd).Chunk("LIST", Text("INFOabc"), false).Data({1, 2}).Bytes()},
      {"odd-data-first", WavBuilder().Data(Samples(3), false).Fmt(cd).Data(Samples(2)).Bytes()},
      {"data-beyond-end", WavBuilder().Fmt(cd).ChunkWithSize("data", 1000, Samples(10)).Bytes()},
      {"data-header-ends-file", WavBuilder().Fmt(cd).ChunkWithSize("data", 7, {}).Bytes()},
      {"fmt-size-negative",
       WavBuilder().ChunkWithSize("fmt ", 0x80000010u, FmtBody(cd)).Data(Samples(4)).Bytes()},
      {"chunk-size-all-ones",
       WavBuilder().Fmt(cd).ChunkWithSize("JUNK", 0xFFFFFFFFu, {}).Data(Samples(4)).Bytes()},
      {"data-size-largest", WavBuilder().Fmt(cd).ChunkWithSize("data", 0xFFFFFFF0u, {}).Bytes()},
      {"riff-size-zero", WavBuilder().Fmt(cd).Data(Samples(4)).RiffSize(0).Bytes()},
      {"avi", WavBuilder().Form("AVI ").Fmt(cd).Data(Samples(4)).Bytes()},
      {"many-chunks", many.Data(Samples(3)).Bytes()},
      {"cut-in-fmt", Bytes(canonical.begin(), canonical.begin() + 30)},
      {"cut-behind-data-size", Bytes(canonical.begin(), canonical.begin() + 44)},
  };
  return seeds;
}

void Write(const std::filesystem::path& path, const Bytes& bytes) {
  testing::WriteBytes(path.string(), bytes);
}

// The join input of two files, with options and a block size.
Bytes JoinInput(uint8_t options, uint8_t block, const Bytes& first, const Bytes& second) {
  // The fields ahead of the files take 14 bytes: two single bytes and three 32-bit sizes. A first
  // file of 44 bytes fills offsets 14 to 57, and the second, whose size is not stored, runs from
  // 58 to the end.
  Bytes out = {options, block};
  Bytes length = Le32(static_cast<uint32_t>(first.size()));
  out.insert(out.end(), length.begin(), length.end());
  Bytes recorded = Le32(static_cast<uint32_t>(first.size()));  // a size the listing did not see
  out.insert(out.end(), recorded.begin(), recorded.end());
  out.insert(out.end(), recorded.begin(), recorded.end());
  out.insert(out.end(), first.begin(), first.end());
  out.insert(out.end(), second.begin(), second.end());
  return out;
}

}  // namespace
}  // namespace vorlandix

int main(int argc, char** argv) {
  using namespace vorlandix;
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_seeds PROBE_DIR JOIN_DIR\n");
    return 2;
  }
  std::filesystem::path probeDir = argv[1];
  std::filesystem::path joinDir = argv[2];
  std::filesystem::create_directories(probeDir);
  std::filesystem::create_directories(joinDir);
  for (const auto& [name, bytes] : BuilderSeeds()) {
    Write(probeDir / ("builder-" + name + ".wav"), bytes);
  }
  const Bytes plain = CanonicalWav({}, Samples(100, 7));
  const uint8_t blocks[] = {0, 1, 7, 64};
  int n = 0;
  // The iteration order is unspecified, so the options a file gets can differ between systems.
  for (const auto& item : std::filesystem::directory_iterator(probeDir)) {
    Bytes file = testing::ReadBytes(item.path().string());
    std::string stem = item.path().stem().string();
    auto options = static_cast<uint8_t>(n % 64);  // every combination of the six option bits
    uint8_t block = blocks[n % 4];
    Write(joinDir / (stem + "-first"), JoinInput(options, block, file, plain));
    // Flipping the two low bits gives an option value a second block size: options 5 go with block
    // 1 at n = 5 above, and with block 7 here at n = 6, since 6 ^ 3 is 5.
    Write(joinDir / (stem + "-second"),
          JoinInput(static_cast<uint8_t>(options ^ 3), block, plain, file));
    ++n;
  }
  std::printf("make_seeds: %d probe seeds, %d join seeds\n", n, 2 * n);
  return 0;
}
