#include "app/rules/list_rules.h"

#include <cstdio>

#include "app/rules/texts.h"
#include "support/folders/folder_scan.h"
#include "wav/format/format_text.h"
#include "wav/format/probe.h"

namespace vorlandix {

void ListRules::ScanFolder(const std::string& folder) {
  found_.DeleteAll();
  ForEachWavName(folder, [&](const char* name) { AppendIfUsable(folder + "/" + name); });
}

void ListRules::AddDroppedFiles(const std::vector<std::string>& paths) {
  found_.DeleteAll();
  for (const std::string& path : paths) {
    AppendIfUsable(path);
  }
}

// The probe reads the file again: nothing from the probe made when it was listed is trusted.
// The entry keeps its recorded size, so the estimate always adds up what was listed.
MoveResult ListRules::MoveToJoinList(int index) {
  if (index < 0 || index >= found_.Count()) {
    return MoveResult::kIgnored;
  }
  std::string path = found_.Path(index);
  uint32_t recorded = found_.RecordedSize(index);
  WavDescription fresh;
  DescribeWav(path.c_str(), &fresh);
  const JoinRule& rule = DialogJoinRule();
  if (!rule.Joins(fresh)) {
    return MoveResult::kIgnored;
  }
  if (join_.Count() > 0 && !rule.Matches(fresh, reference_)) {
    view_.ShowMessage(Text(TextId::kFormatMismatch));
    return MoveResult::kRejected;
  }
  // The append goes first: a list that cannot take the entry leaves everything as it was.
  if (!join_.Append(path, recorded)) {
    return MoveResult::kIgnored;
  }
  found_.Delete(index);
  estimatedDataSize_ += recorded;
  ShowSize();
  reference_ = fresh;
  return MoveResult::kMoved;
}

// No probe: an entry whose file has gone can still be taken out of the join. The reference
// format stays, also when the join list becomes empty.
void ListRules::MoveToFoundList(int index) {
  if (index < 0 || index >= join_.Count()) {
    return;
  }
  std::string path = join_.Path(index);
  uint32_t recorded = join_.RecordedSize(index);
  if (!found_.Append(path, recorded)) {
    return;
  }
  join_.Delete(index);
  estimatedDataSize_ -= recorded;
  ShowSize();
}

void ListRules::ShowFormat(int index) {
  if (index < 0 || index >= found_.Count()) {
    return;
  }
  WavInfo info{};
  if (ProbeWav(found_.Path(index).c_str(), &info) != 0) {
    view_.SetFormatText(ShownFormat(info.fmt));
  }
}

void ListRules::ClearJoinList() {
  join_.DeleteAll();
  view_.SetFormatText("");
  view_.SetSizeText("");
  estimatedDataSize_ = 0;
}

JoinPlan ListRules::MakeJoinPlan() const {
  std::vector<PlannedInput> inputs;
  for (int i = 0; i < join_.Count(); ++i) {
    inputs.push_back({join_.Path(i), join_.RecordedSize(i)});
  }
  return DialogJoinPlan(std::move(inputs), reference_);
}

void ListRules::AppendIfUsable(const std::string& path) {
  WavInfo info{};
  if (path.size() <= kMaxPathBytes && ProbeWav(path.c_str(), &info) != 0) {
    found_.Append(path, info.dataSize);
  }
}

void ListRules::ShowSize() {
  char text[32];
  std::snprintf(text, sizeof text, Text(TextId::kSizeText), estimatedDataSize_);
  view_.SetSizeText(text);
}

}  // namespace vorlandix
