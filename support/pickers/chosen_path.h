#pragma once
// The buffer rule both pickers share.
#include <cstdint>

namespace vorlandix {

// The usable length n = min(length, 260) - 1, or 0 when the buffer is null or n < 2, in which
// case no picker is shown.
int32_t UsableLength(const char* buffer, uint32_t length);
// Writes the first n bytes of path (zero bytes past its end) and a zero at byte n.
void CopyChosenPath(const char* path, char* buffer, int32_t usable);

}  // namespace vorlandix
