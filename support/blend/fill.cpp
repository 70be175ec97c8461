/*
 * Fills memory of any alignment with a repeated value, in whole units: byteCount 7 writes 4 bytes
 * in Fill32, 6 in Fill16.
 */
#include <cstdint>
#include <cstring>

#include "support/blend/blend.h"

namespace vorlandix {

uint32_t Fill32(void* dst, uint32_t value, uint32_t byteCount) {
  unsigned char* at = static_cast<unsigned char*>(dst);
  for (uint32_t i = 0; i < byteCount / 4; ++i) {
    std::memcpy(at + i * 4, &value, 4);
  }
  return value;
}

uint32_t Fill16(void* dst, uint32_t value, uint32_t byteCount) {
  const uint16_t word = static_cast<uint16_t>(value);
  unsigned char* at = static_cast<unsigned char*>(dst);
  for (uint32_t i = 0; i < byteCount / 2; ++i) {
    std::memcpy(at + i * 2, &word, 2);
  }
  // All 32 bits go back, though only the low 16 were stored.
  return value;
}

}  // namespace vorlandix
