/*
 * Fits a path into a caller's buffer, silently cutting what is too long.
 */
#include "support/pickers/chosen_path.h"

namespace vorlandix {
namespace {

constexpr uint32_t kPathBufferSize = 260;

}  // namespace

int32_t UsableLength(const char* buffer, uint32_t length) {
  // Length 0 gives -1, which the test below turns into 0.
  int32_t usable = static_cast<int32_t>(length < kPathBufferSize ? length : kPathBufferSize) - 1;
  return buffer == nullptr || usable < 2 ? 0 : usable;
}

void CopyChosenPath(const char* path, char* buffer, int32_t usable) {
  int32_t i = 0;
  for (; i < usable && path[i] != '\0'; ++i) {
    buffer[i] = path[i];
  }
  // Runs at least once because of `<=`, so a cut path still ends in zero.
  for (; i <= usable; ++i) {
    buffer[i] = '\0';
  }
}

}  // namespace vorlandix
