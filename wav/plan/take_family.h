#pragma once
// The tracks of one take as a recorder writes them: a family of files with one iXML FAMILY_UID
// and one bext time reference, in one or more file sets. A set is the files of one TOTAL_FILES,
// each named by its FILE_SET_INDEX ("1", "3", "A": names, not places); it is whole when it holds
// TOTAL_FILES distinct names. A recorder that writes the take's polyphonic file (A of 1) and its
// mono tracks (1 and 2 of 2) gives both sets one family. A merge puts the inputs in set order
// and says where they are not whole sets of one family and one time reference.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "wav/chunks/take_facts.h"

namespace vorlandix {

// A set larger than this is not counted: no recorder writes one, and a damaged TOTAL_FILES must
// not make a warning of every merge.
constexpr uint32_t kMostFamilyFiles = 1024;

// One file set of the family among the inputs that lacks members.
struct IncompleteSet {
  size_t firstInput;                 // the first input of the set
  std::vector<std::string> indexes;  // the distinct FILE_SET_INDEX names the inputs give
};

// Two inputs that claim one FILE_SET_INDEX of the family (a copy of one member).
struct SameIndex {
  size_t first;
  size_t second;
};

// Two inputs of the family whose track lists name one recorder channel: the one file holds a
// track the other holds too (a polyphonic file and one of its own mono tracks).
struct SameTrack {
  size_t first;
  size_t second;
  std::string track;  // its NAME, or its CHANNEL_INDEX where it has none
  bool named;         // whether `track` is a NAME
};

// What CheckFamily knows of one input.
struct FamilyMember {
  TakeFacts facts;
  uint32_t channels = 0;
};

struct FamilyReport {
  // The family the inputs are taken to be: that of the first input that names one.
  size_t familyInput = 0;  // that input; meaningful only when some input names a family
  bool hasFamily = false;
  // The family's sets that hold fewer than TOTAL_FILES distinct indexes. A set with a member
  // whose track list disagrees with its channel count is not counted: its iXML describes
  // another file.
  std::vector<IncompleteSet> incomplete;
  std::vector<size_t> otherFamily;  // inputs that name another family
  std::vector<SameIndex> sameIndex;
  std::vector<SameTrack> sameTrack;
  // The time reference of the first input that has one, and the inputs whose own differs.
  size_t timeInput = 0;
  std::vector<size_t> otherTime;
};

FamilyReport CheckFamily(const std::vector<FamilyMember>& members);

// The inputs (by position) in FILE_SET_INDEX order: indexes that are no numbers (a letter names
// the file of all tracks) in text order, then numbers in numeric order; inputs without an index
// follow the others in the order given, and inputs of one index keep theirs.
std::vector<size_t> SetOrder(const std::vector<TakeFacts>& facts);

}  // namespace vorlandix
