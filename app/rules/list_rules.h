#pragma once
// The rules behind the found list and the join list. A file moves into the join list only when
// its rate, channel count and bit depth equal those of the file that entered last; the sum of
// the join list's recorded sizes is shown as the estimated data size. The rules work on any
// store and any view, so the dialog, the command line and tests share them.
#include <cstdint>
#include <string>
#include <vector>

#include "app/rules/entry_store.h"
#include "support/files/path_limit.h"
#include "wav/format/wav_info.h"
#include "wav/plan/join_plan.h"

namespace vorlandix {

class ListView {
 public:
  virtual ~ListView() = default;
  virtual void SetFormatText(const std::string& text) = 0;
  virtual void SetSizeText(const std::string& text) = 0;
  // A modal message: returns once the user has closed it.
  virtual void ShowMessage(const char* text) = 0;
};

enum class MoveResult { kMoved, kRejected, kIgnored };

class ListRules {
 public:
  ListRules(EntryStore& found, EntryStore& join, ListView& view)
      : found_(found), join_(join), view_(view) {}

  // Replaces the found list with the usable WAV files among the folder's "*.wav" names, as
  // "folder/name".
  void ScanFolder(const std::string& folder);
  // Replaces the found list with the usable files among the paths, in their order.
  void AddDroppedFiles(const std::vector<std::string>& paths);
  // Moves found list entry `index` to the end of the join list when its fresh probe matches;
  // shows the mismatch message otherwise. A negative index, or an entry whose file is no longer
  // usable, changes nothing and shows nothing.
  MoveResult MoveToJoinList(int index);
  // Moves join list entry `index` back to the end of the found list, without probing.
  void MoveToFoundList(int index);
  // Shows the format of found list entry `index` when its file is usable.
  void ShowFormat(int index);
  // Empties the join list and both texts.
  void ClearJoinList();

  // The format of the file that entered the join list last, all zero before the first.
  WavInfo referenceFormat() const { return FormatView(reference_); }
  // The exact sum of the join list's recorded sizes.
  uint64_t estimatedDataSize() const { return estimatedDataSize_; }
  // What the join of the present join list works on.
  JoinPlan MakeJoinPlan() const;

 private:
  void AppendIfUsable(const std::string& path);
  void ShowSize();

  EntryStore& found_;
  EntryStore& join_;
  ListView& view_;
  WavDescription reference_{};
  uint64_t estimatedDataSize_ = 0;
};

}  // namespace vorlandix
