#pragma once
// The new files this process is writing in a folder while a join runs: those under the join's
// temporary names ("~vorlandix-...") and, natively, those that have no name yet (O_TMPFILE),
// which only the process's own descriptors reach.
#include <cstddef>
#include <filesystem>

namespace vorlandix::testing {

// How many there are in `folder`, named and unnamed together.
size_t FilesBeingWrittenIn(const std::filesystem::path& folder);
// The unnamed ones alone: none on Windows, where every file has a name.
size_t UnnamedFilesOpenIn(const std::filesystem::path& folder);

}  // namespace vorlandix::testing
