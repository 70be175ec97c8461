#pragma once
// Bytes as a test spells them out: text, little-endian fields and parts one after another, and
// the little-endian fields read back from an output.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace vorlandix::testing {

// The bytes of a literal, NULs inside it included, without its terminating NUL.
template <size_t N>
std::vector<uint8_t> Text(const char (&text)[N]) {
  return std::vector<uint8_t>(text, text + N - 1);
}
std::vector<uint8_t> Text(const std::string& text);

std::vector<uint8_t> Concat(std::initializer_list<std::vector<uint8_t>> parts);

std::vector<uint8_t> Le16(uint16_t v);
std::vector<uint8_t> Le32(uint32_t v);
std::vector<uint8_t> Le64(uint64_t v);
// The 64-bit little-endian value at bytes[at].
uint64_t Le64At(const std::vector<uint8_t>& bytes, size_t at);

}  // namespace vorlandix::testing
