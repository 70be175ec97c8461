#include "cli/join_extras.h"

#include "cli/system_names.h"
#include "wav/cue_chunks.h"
#include "wav/metadata_chunks.h"

namespace vorlandix::cli {
namespace {

// Refused before anything is written: the recorded sizes already place a point too far.
bool AddCueLabels(Reporter& reporter, JoinRequest* request) {
  uint64_t start = 0;
  for (const JoinEntry& entry : request->entries) {
    uint64_t frame = FrameCount(request->wide.format, start);
    if (frame > kMaxCueFrame) {
      reporter.Error(Msg::kCueTooFar, entry.path.c_str(), static_cast<unsigned long long>(frame));
      return false;
    }
    request->wide.cueLabels.push_back(NameLabel(entry.path));
    start += entry.recordedSize;
  }
  return true;
}

}  // namespace

bool AddJoinExtras(const Options& options, Reporter& reporter, JoinRequest* request) {
  if (options.keepMetadata &&
      !ReadMetadataChunksOf(request->entries.front().path.c_str(), &request->wide.format,
                            &request->wide.metadata)) {
    reporter.Error(Msg::kNotUsable, request->entries.front().path.c_str(),
                   reporter.Format(Msg::kReasonUnreadable).c_str());
    return false;
  }
  return !options.cue || AddCueLabels(reporter, request);
}

}  // namespace vorlandix::cli
