/*
 * Builds and reads little-endian fields by shifting, so the result does not depend on the host's
 * byte order.
 */
#include "tests/common/bytes.h"

namespace vorlandix::testing {

std::vector<uint8_t> Text(const std::string& text) {
  return {text.begin(), text.end()};
}

std::vector<uint8_t> Concat(std::initializer_list<std::vector<uint8_t>> parts) {
  std::vector<uint8_t> out;
  for (const auto& part : parts) {
    out.insert(out.end(), part.begin(), part.end());
  }
  return out;
}

std::vector<uint8_t> Le16(uint16_t v) {
  // 0x1234 becomes 34 12.
  return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)};
}

std::vector<uint8_t> Le32(uint32_t v) {
  return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
          static_cast<uint8_t>(v >> 24)};
}

std::vector<uint8_t> Le64(uint64_t v) {
  return Concat({Le32(static_cast<uint32_t>(v)), Le32(static_cast<uint32_t>(v >> 32))});
}

uint64_t Le64At(const std::vector<uint8_t>& bytes, size_t at) {
  uint64_t v = 0;
  for (size_t i = 0; i < 8; ++i) {
    // at() throws when fewer than eight bytes are left. The cast comes before the shift, since
    // shifts up to 56 need 64 bits.
    v |= static_cast<uint64_t>(bytes.at(at + i)) << (8 * i);
  }
  return v;
}

}  // namespace vorlandix::testing
