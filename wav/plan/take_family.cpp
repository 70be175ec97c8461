#include "wav/plan/take_family.h"

#include <algorithm>

namespace vorlandix {
namespace {

void CheckMembers(const std::vector<TakeFacts>& facts, FamilyReport* report) {
  const TakeFacts& family = facts[report->familyInput];
  std::vector<bool> held(std::min(family.totalFiles, kMostFamilyFiles) + 1u, false);
  for (size_t i = 0; i < facts.size(); ++i) {
    if (facts[i].familyUid.empty()) {
      continue;
    }
    if (facts[i].familyUid != family.familyUid) {
      report->otherFamily.push_back(i);
    } else if (facts[i].fileSetIndex < held.size()) {
      held[facts[i].fileSetIndex] = true;
    }
  }
  if (family.totalFiles > kMostFamilyFiles) {
    return;
  }
  for (uint32_t index = 1; index < held.size(); ++index) {
    if (!held[index]) {
      report->missing.push_back(index);
    }
  }
}

}  // namespace

FamilyReport CheckFamily(const std::vector<TakeFacts>& facts) {
  FamilyReport report;
  auto named = std::find_if(facts.begin(), facts.end(),
                            [](const TakeFacts& f) { return !f.familyUid.empty(); });
  if (named != facts.end()) {
    report.hasFamily = true;
    report.familyInput = static_cast<size_t>(named - facts.begin());
    CheckMembers(facts, &report);
  }
  auto timed = std::find_if(facts.begin(), facts.end(),
                            [](const TakeFacts& f) { return f.hasTimeReference; });
  if (timed != facts.end()) {
    report.timeInput = static_cast<size_t>(timed - facts.begin());
    for (size_t i = 0; i < facts.size(); ++i) {
      if (facts[i].hasTimeReference && facts[i].timeReference != timed->timeReference) {
        report.otherTime.push_back(i);
      }
    }
  }
  return report;
}

std::vector<size_t> SetOrder(const std::vector<TakeFacts>& facts) {
  std::vector<size_t> order(facts.size());
  for (size_t i = 0; i < order.size(); ++i) {
    order[i] = i;
  }
  // Index 0 means none: it sorts after every real index.
  auto key = [&](size_t i) {
    return facts[i].fileSetIndex == 0 ? UINT64_MAX : facts[i].fileSetIndex;
  };
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return key(a) < key(b); });
  return order;
}

}  // namespace vorlandix
