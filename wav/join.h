#pragma once
// The join writer: one WAV file made of a fresh 44-byte header and the sample data of every
// entry, in order, byte for byte. It works on plain data, so that the dialog, the command line
// and tests run the same join.
#include <cstdint>
#include <string>
#include <vector>

#include "wav/block_copier.h"
#include "wav/header_writer.h"
#include "wav/join_services.h"
#include "wav/wav_description.h"
#include "wav/wav_info.h"

namespace vorlandix {

// The dialog's block: small enough to repaint between blocks.
constexpr int32_t kDialogBlockSize = 16384;
static_assert(kDialogBlockSize % kX86PageBytes == 0, "blocks of whole pages");
// The most data a RIFF file can hold: its size field counts 36 header bytes as well.
constexpr uint64_t kMaxJoinedDataSize = 0xFFFFFFFFu - 36;

struct JoinEntry {
  std::string path;
  uint64_t recordedSize;  // the data size found when the entry was listed
  // The descriptor the listing read the file through, kept open by its owner until the join
  // has ended; 0: the join opens the path itself. Either way the join probes the file afresh
  // through the descriptor it then copies from.
  int fd = 0;
};

// The command line's wider join: every format whose samples join byte for byte, RF64 beyond
// what a RIFF header can state, unfinalized recordings on request. The dialog leaves it off.
struct WideJoin {
  bool enabled = false;
  WavDescription format{};  // the first input's: its fmt chunk heads the output
  HeaderLayout layout = HeaderLayout::kRiff;
  bool ignoreLength = false;  // unfinalized inputs give their data up to the end of the file
  // Whole chunks that go between the fmt (and fact) chunk and the data chunk, and where the data
  // should then begin modulo kDataAlignment (-1: anywhere; see data_placement.h).
  std::vector<uint8_t> metadata;
  int32_t dataOffsetWanted = -1;
  // One label per entry: a cue point at each entry's first frame, named so, goes behind the data.
  // Empty: no markers.
  std::vector<std::string> cueLabels;
};

// The header a wider join writes for dataSize in that layout: the first input's format, the
// kept metadata before the data, and the size of the markers behind them.
OutputHeader WideJoinHeader(const WideJoin& wide, uint64_t dataSize, HeaderLayout layout);

struct JoinRequest {
  std::vector<JoinEntry> entries;
  WavInfo referenceFormat;     // its format fields go into the header, and every input must agree
  uint64_t estimatedDataSize;  // the sum of the recorded sizes
  WideJoin wide{};
};

// Runs one join to its end and reports every ending through the services (only a declined
// overwrite ends without a message). Returns true exactly when every entry was copied and the
// output is in place. The output's name holds the complete join or what it held before: the
// join is written into a new file that takes the name only once it is complete, and every other
// ending deletes that file (see OutputFile). No input is ever written.
bool JoinWavs(const JoinRequest& request, JoinServices& services, BlockCopier& copier);

}  // namespace vorlandix
