#pragma once
// The Unix side of a file for the Windows build when it runs under Wine on Linux, which no
// Windows call reaches faithfully. Wine shows a file's security as an access control list made
// from its Unix mode, and turns a list written back into a mode again, but not the same one:
// the owner's entry becomes the user's and the group's bits, read access brings execute with
// it, an entry for another Unix user counts for nothing, and the group's own bits are never in
// the list at all. Carried over as a list, a replaced 0600 file becomes 0770, another user's
// 0640 file 0000. Under Wine the mode is therefore carried by Linux's own calls.
namespace vorlandix {

// Whether this process is a Windows program that Wine runs on Linux.
bool RunningUnderWineOnLinux();

// Gives the file `to` the permission bits of the file `from` and, where the process may give
// files away, its owner and group (without that right the file keeps its own, and the mode
// loses any set-user and set-group bit). Both are Windows paths. False when either cannot be
// reached or the mode cannot be set; only for RunningUnderWineOnLinux().
bool TakeOnUnixMode(const char* from, const char* to);

// Whether the Unix file system that holds the folder of `path` (a Windows path) keeps hard
// links: one of Linux's own that do. False where it cannot be asked; only for
// RunningUnderWineOnLinux().
bool UnixFolderKeepsHardLinks(const char* path);

}  // namespace vorlandix
