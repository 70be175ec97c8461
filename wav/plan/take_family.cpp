/*
 * Compares the facts of a merge's inputs and reports where they do not fit together, and
 * separately works out the order to put them in. CheckFamily takes the first input with a family
 * UID as the yardstick, then looks for incomplete sets and repeated members within that family;
 * time references are compared across all inputs, family or not. Findings are positions in the
 * caller's vector, so they hold only while its order is unchanged. SetOrder needs no report and
 * changes nothing in its input.
 */
#include "wav/plan/take_family.h"

#include <algorithm>
#include <tuple>

namespace vorlandix {
namespace {

// The nine-digit limit keeps std::stoull in SetOrder from throwing; a longer run of digits is
// sorted as a name.
bool IsNumber(const std::string& text) {
  return !text.empty() && text.size() <= 9 &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The family's sets, each counted by itself: the distinct indexes of the inputs of one
// TOTAL_FILES against that number.
void CountSets(const std::vector<FamilyMember>& members, FamilyReport* report) {
  const std::string& family = members[report->familyInput].facts.familyUid;
  std::vector<uint32_t> totals;
  for (const FamilyMember& member : members) {
    const TakeFacts& f = member.facts;
    if (f.familyUid == family && f.totalFiles != 0 && f.totalFiles <= kMostFamilyFiles &&
        std::find(totals.begin(), totals.end(), f.totalFiles) == totals.end()) {
      totals.push_back(f.totalFiles);
    }
  }
  for (uint32_t total : totals) {
    // members.size() is a start value above every position, so std::min replaces it with the set's
    // first input.
    IncompleteSet set{members.size(), {}};
    bool described = true;
    for (size_t i = 0; i < members.size(); ++i) {
      const TakeFacts& f = members[i].facts;
      if (f.familyUid != family || f.totalFiles != total) {
        continue;
      }
      set.firstInput = std::min(set.firstInput, i);
      // One member whose track list disagrees with its channels keeps the whole set out of the
      // report, whatever the others say.
      described = described && (!f.hasTrackList || TrackListMatches(f, members[i].channels));
      if (!f.fileSetIndex.empty() &&
          std::find(set.indexes.begin(), set.indexes.end(), f.fileSetIndex) == set.indexes.end()) {
        set.indexes.push_back(f.fileSetIndex);
      }
    }
    // With "A" of 1 and "1" of 2 in one family, the set of 1 is whole and the set of 2 is reported
    // with only "1". Inputs without an index add nothing to the count.
    if (described && set.indexes.size() < total) {
      report->incomplete.push_back(set);
    }
  }
}

// The first recorder channel the two inputs' track lists both name, or null.
const IxmlTrack* SharedTrack(const FamilyMember& a, const FamilyMember& b) {
  // A list that does not fit its file's channels proves nothing about what the file holds, so it
  // cannot show a shared track. The pointer returned points into `a` and lives no longer than it.
  if (!TrackListMatches(a.facts, a.channels) || !TrackListMatches(b.facts, b.channels)) {
    return nullptr;
  }
  for (const IxmlTrack& track : a.facts.tracks) {
    for (const IxmlTrack& other : b.facts.tracks) {
      if (!track.channelIndex.empty() && track.channelIndex == other.channelIndex) {
        return &track;
      }
    }
  }
  return nullptr;
}

// Inputs of the family that hold one member twice, or one track twice.
void FindRepeats(const std::vector<FamilyMember>& members, FamilyReport* report) {
  const std::string& family = members[report->familyInput].facts.familyUid;
  for (size_t i = 0; i < members.size(); ++i) {
    // Starting at i + 1 visits each pair once; three copies of one member therefore give three
    // entries.
    for (size_t j = i + 1; j < members.size(); ++j) {
      const TakeFacts& a = members[i].facts;
      const TakeFacts& b = members[j].facts;
      if (a.familyUid != family || b.familyUid != family) {
        continue;
      }
      // An equal index settles the pair, so a copied file is not reported a second time for its
      // tracks. Two missing indexes are no match.
      if (!a.fileSetIndex.empty() && a.fileSetIndex == b.fileSetIndex) {
        report->sameIndex.push_back({i, j});
      } else if (const IxmlTrack* track = SharedTrack(members[i], members[j])) {
        bool named = !track->name.empty();
        report->sameTrack.push_back({i, j, named ? track->name : track->channelIndex, named});
      }
    }
  }
}

void CheckTimes(const std::vector<FamilyMember>& members, FamilyReport* report) {
  auto timed = std::find_if(members.begin(), members.end(),
                            [](const FamilyMember& m) { return m.facts.hasTimeReference; });
  // With no time reference anywhere, timeInput stays 0 and otherTime empty. Inputs that merely
  // lack one are not listed as differing.
  if (timed == members.end()) {
    return;
  }
  report->timeInput = static_cast<size_t>(timed - members.begin());
  for (size_t i = 0; i < members.size(); ++i) {
    const TakeFacts& f = members[i].facts;
    if (f.hasTimeReference && f.timeReference != timed->facts.timeReference) {
      report->otherTime.push_back(i);
    }
  }
}

}  // namespace

FamilyReport CheckFamily(const std::vector<FamilyMember>& members) {
  FamilyReport report;
  auto named = std::find_if(members.begin(), members.end(),
                            [](const FamilyMember& m) { return !m.facts.familyUid.empty(); });
  if (named != members.end()) {
    report.hasFamily = true;
    report.familyInput = static_cast<size_t>(named - members.begin());
    for (size_t i = 0; i < members.size(); ++i) {
      const std::string& uid = members[i].facts.familyUid;
      if (!uid.empty() && uid != named->facts.familyUid) {
        report.otherFamily.push_back(i);
      }
    }
    // Both calls read the family through report.familyInput, so it must be set before them.
    CountSets(members, &report);
    FindRepeats(members, &report);
  }
  CheckTimes(members, &report);
  return report;
}

std::vector<size_t> SetOrder(const std::vector<TakeFacts>& facts) {
  std::vector<size_t> order(facts.size());
  for (size_t i = 0; i < order.size(); ++i) {
    order[i] = i;
  }
  // Names first, then numbers, then no index at all.
  auto key = [&](size_t i) {
    const std::string& index = facts[i].fileSetIndex;
    // Group decides first, then number, then text: "2", "A", "10" and an empty index come out as
    // "A", "2", "10", empty.
    int group = index.empty() ? 2 : IsNumber(index) ? 1 : 0;
    uint64_t number = group == 1 ? std::stoull(index) : 0;
    return std::make_tuple(group, number, group == 0 ? index : std::string());
  };
  // The sort must be stable: equal keys, such as "1" and "01", keep the order given.
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return key(a) < key(b); });
  return order;
}

}  // namespace vorlandix
