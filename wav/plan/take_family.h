#pragma once
// The tracks of one take as a recorder writes them: a family of files with one iXML FILE_SET
// (one FAMILY_UID, TOTAL_FILES, each file's FILE_SET_INDEX) and one bext time reference. A
// merge puts them in set order and says where the inputs are not one whole family.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "wav/chunks/take_facts.h"

namespace vorlandix {

// A family larger than this is not searched for missing members: no recorder writes one, and a
// damaged TOTAL_FILES must not make the program list billions of them.
constexpr uint32_t kMostFamilyFiles = 1024;

struct FamilyReport {
  // The family the inputs are taken to be: that of the first input that names one.
  size_t familyInput = 0;  // that input; meaningful only when some input names a family
  bool hasFamily = false;
  std::vector<uint32_t> missing;    // FILE_SET_INDEX values 1..TOTAL_FILES no input of it holds
  std::vector<size_t> otherFamily;  // inputs that name another family
  // The time reference of the first input that has one, and the inputs whose own differs.
  size_t timeInput = 0;
  std::vector<size_t> otherTime;
};

FamilyReport CheckFamily(const std::vector<TakeFacts>& facts);

// The inputs (by position) in FILE_SET_INDEX order; inputs without an index follow the others
// in the order given, and inputs of one index keep theirs.
std::vector<size_t> SetOrder(const std::vector<TakeFacts>& facts);

}  // namespace vorlandix
