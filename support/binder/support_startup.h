#pragma once
// Bringing the support library up and down. Start-up binds the seven system library sets in a
// fixed order and must precede every window; shutdown releases them in its own order, with COM
// last so that its uninitialise follows every other release.
#include <cstdint>

namespace vorlandix {

// 1 when all seven sets are bound; 0 at the first that fails, leaving the later ones unbound
// and the earlier ones bound. Records the MMX flag either way.
int SupportStartup();
// Releases each set once.
void SupportShutdown();
// The processor's MMX bit as start-up recorded it: 0x800000 or 0 (0 before start-up).
uint32_t SupportMmxFlag();

}  // namespace vorlandix
