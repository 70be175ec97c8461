#pragma once
// Interleaving the streams of several files into the frames of one: frame f of the output is
// stream 0's f-th unit, then stream 1's, and so on, byte for byte. A unit is one frame of its
// input (its channels' samples together), so a stereo input gives two channels of the output.
//
// The work is a transpose of small units, and the usual case (mono tracks of 16, 24 or 32 bits,
// units of 2, 3 or 4 bytes, the same in every stream) runs in vector code chosen at run time:
// SSE2 for units of 2 and 4 bytes, SSSE3 byte shuffles for units of 3, AVX2 for all three. The
// plain routine handles every case and is the reference the variants agree with to the bit.
// VORLANDIX_INTERLEAVE caps the choice by the rule of support/cpu/cpu_levels.h: a level's name
// forces a lower path for testing, and a value that names none is reported and runs the plain
// routine.
#include <cstddef>
#include <cstdint>

#include "support/cpu/cpu_levels.h"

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

using Level = CpuLevel;
constexpr int kLevels = kCpuLevels;

// Streams of one width, the case the variants serve: sources[i] is stream i's first unit.
using UniformRoutine = void (*)(const uint8_t* const* sources, size_t streams, size_t frames,
                                uint8_t* out);

// The widths the variants serve.
constexpr uint32_t kFirstWidth = 2;
constexpr uint32_t kLastWidth = 4;

// What a level's own file offers for a width, null where it has nothing (the plain level has a
// routine for every width from kFirstWidth to kLastWidth; MMX and AVX-512 have none). Only
// data: nothing is run.
UniformRoutine VariantAt(Level level, uint32_t width);
// The cap of VORLANDIX_INTERLEAVE (RequestedCpuLevel's rule).
Level RequestedLevel();
// The level Interleave works up to: the lower of RequestedLevel() and ProcessorCpuLevel(), chosen
// once, at the first call of Interleave or of this (a refused value is reported then).
Level ActiveLevel();
// The level whose routine Interleave runs for streams of one width: the widest level up to
// ActiveLevel() that has one; kPlain for widths that no variant serves.
Level ChosenLevel(uint32_t width);

}  // namespace interleave
}  // namespace vorlandix
