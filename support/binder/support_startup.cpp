/*
 * Binds the library sets in one fixed order and releases them in another, keeping the MMX bit in a
 * file-level variable. Shutdown also suits a start-up that stopped early, because Release does
 * nothing for a set without a reference.
 */
#include "support/binder/support_startup.h"

#include "support/binder/library_sets.h"
#include "support/cpu/cpu_info.h"

namespace vorlandix {
namespace {

uint32_t mmxFlag = 0;

}  // namespace

int SupportStartup() {
  LibrarySet* const startOrder[] = {
      &ComSet,          &MultimediaSet, &ShellSet,      &CommonControlsSet,
      &CommonDialogSet, &RichEditSet,   &InputMethodSet};
  int bound = 1;
  for (LibrarySet* set : startOrder) {
    if (set->Bind() == 0) {
      bound = 0;
      break;
    }
  }
  // Reached after a failed binding too, since the loop breaks instead of returning.
  mmxFlag = CpuFeatureFlags() & kCpuFeatureMmx;
  return bound;
}

void SupportShutdown() {
  LibrarySet* const releaseOrder[] = {
      &InputMethodSet,  &MultimediaSet, &ShellSet, &CommonControlsSet,
      &CommonDialogSet, &RichEditSet,   &ComSet};
  for (LibrarySet* set : releaseOrder) {
    set->Release();
  }
}

uint32_t SupportMmxFlag() {
  return mmxFlag;
}

}  // namespace vorlandix
