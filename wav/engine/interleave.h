#pragma once
// Interleaving the streams of several files into the frames of one: frame f of the output is
// stream 0's f-th unit, then stream 1's, and so on, byte for byte. A unit is one frame of its
// input (its channels' samples together), so a stereo input gives two channels of the output.
//
// The work is a transpose of small units, and the usual case (mono tracks of 16, 24 or 32 bits,
// units of 2, 3 or 4 bytes, the same in every stream) runs in vector code chosen at run time:
// SSE2 for units of 2 and 4 bytes, SSSE3 byte shuffles for units of 3, AVX2 for all three. The
// plain routine handles every case and is the reference the variants agree with to the bit.
// VORLANDIX_INTERLEAVE (plain, sse2, ssse3 or avx2) caps the choice, so that a lower path can be
// forced for testing.
#include <cstddef>
#include <cstdint>

namespace vorlandix {

// One stream: `width` bytes per unit, units back to back.
struct InterleaveSource {
  const uint8_t* data;
  uint32_t width;
};

// Interleaves `frames` units of every stream into out, which holds frames times the sum of the
// widths.
void Interleave(const InterleaveSource* sources, size_t streams, size_t frames, uint8_t* out);
// The same, by the plain routine alone.
void InterleavePlain(const InterleaveSource* sources, size_t streams, size_t frames, uint8_t* out);

namespace interleave {

enum class Level : int { kPlain, kSse2, kSsse3, kAvx2 };
constexpr int kLevels = 4;

// Streams of one width, the case the variants serve: sources[i] is stream i's first unit.
using UniformRoutine = void (*)(const uint8_t* const* sources, size_t streams, size_t frames,
                                uint8_t* out);

// The widths the variants serve.
constexpr uint32_t kFirstWidth = 2;
constexpr uint32_t kLastWidth = 4;

// What a level's own file offers for a width, null where it has nothing (the plain level has a
// routine for every width from kFirstWidth to kLastWidth). Only data: nothing is run.
UniformRoutine VariantAt(Level level, uint32_t width);
// The widest level that the processor and the operating system support.
Level ProcessorLevel();
// The level VORLANDIX_INTERLEAVE names; the widest when it is unset or names none.
Level RequestedLevel();
// The level Interleave uses: the lower of the requested and the processor's.
Level ActiveLevel();
const char* LevelName(Level level);

}  // namespace interleave
}  // namespace vorlandix
