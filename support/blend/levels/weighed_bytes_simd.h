#pragma once
// The byte weighing that the plain 32-bit alpha blend and the MMX row's one share, for any
// vector operations V: each byte of d and of s widened to a 16-bit lane, multiplied by its
// weight keeping the low 16 bits, and the two products added with wrap-around. The even bytes
// are taken apart with a mask and the odd ones with a shift rather than unpacked, which keeps
// every byte's lane in its place. Internal linkage (see pixel_rows.h).
#include <cstdint>

namespace vorlandix {
namespace blend {
namespace {

template <typename V>
struct WeighedBytes {
  using Vec = typename V::Vec;
  Vec even;  // the even bytes' sums shifted down by 8: each result in its own byte
  Vec odd;   // the odd bytes' sums: each result in the high byte of its lane, its own byte

  WeighedBytes(Vec d, Vec s, Vec dstWeight, Vec srcWeight) {
    const Vec low = V::Splat16(0x00ff);
    even = V::template ShiftDown16<8>(
        V::Add16(V::MulLow16(V::And(d, low), dstWeight), V::MulLow16(V::And(s, low), srcWeight)));
    odd = V::Add16(V::MulLow16(V::template ShiftDown16<8>(d), dstWeight),
                   V::MulLow16(V::template ShiftDown16<8>(s), srcWeight));
  }
};

}  // namespace
}  // namespace blend
}  // namespace vorlandix
