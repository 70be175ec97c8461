#pragma once
// The merge writer: one WAV file whose frames hold the frames of every input side by side, in
// input order, byte for byte. It works on plain data and reports through the join's services,
// so that the command line and tests run the same merge; the output is complete or absent
// exactly as a join's (see OutputFile).
#include <cstdint>
#include <string>
#include <vector>

#include "wav/header_writer.h"
#include "wav/join_services.h"
#include "wav/wav_description.h"

namespace vorlandix {

// Frames per block: every input's block is read whole, then interleaved into the output's,
// so memory stays flat (about twice the output block) whatever the size of the files.
constexpr uint32_t kMergeBlockBytes = 1u << 20;

struct MergeInput {
  std::string path;
  WavDescription description;  // as planned; the merge checks the file still says so
};

struct MergeRequest {
  std::vector<MergeInput> inputs;  // in the output's order
  WavDescription format;           // MergedFormat of the inputs
  HeaderLayout layout = HeaderLayout::kRiff;
  std::vector<uint8_t> metadata;  // whole chunks between the fmt chunk and the data
};

// The first input's bext and iXML chunks, whole and byte for byte, in that order: the tracks of
// one take share its time reference, and its iXML names the take. False when they cannot be
// read.
bool ReadMergeMetadata(const char* path, WavDescription* description, std::vector<uint8_t>* chunks);

// The header of the merge for its data size.
OutputHeader MergeHeader(const MergeRequest& request, HeaderLayout layout);

// Runs one merge to its end and reports every ending through the services (only a declined
// overwrite ends without a message). True exactly when every frame of every input is in the
// output and the output is in place. Each input is described afresh through the descriptor its
// samples are then read from, and must still have the planned samples and frames.
bool MergeWavs(const MergeRequest& request, JoinServices& services);

}  // namespace vorlandix
