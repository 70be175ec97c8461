#include "support/folders/natural_order.h"

#include <cstddef>

namespace vorlandix {
namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// ASCII letters only: the bytes of other characters (UTF-8 or code page 932) compare as they are.
unsigned char Folded(char c) {
  auto u = static_cast<unsigned char>(c);
  return u >= 'A' && u <= 'Z' ? static_cast<unsigned char>(u - 'A' + 'a') : u;
}

// The digit runs at a[*i] and b[*j] as numbers: negative, zero or positive as the first is less
// than, equal to or greater than the second. Both positions move past their runs.
int CompareNumbers(const std::string& a, size_t* i, const std::string& b, size_t* j) {
  while (*i < a.size() && a[*i] == '0') {
    ++*i;
  }
  while (*j < b.size() && b[*j] == '0') {
    ++*j;
  }
  size_t startA = *i;
  size_t startB = *j;
  while (*i < a.size() && IsDigit(a[*i])) {
    ++*i;
  }
  while (*j < b.size() && IsDigit(b[*j])) {
    ++*j;
  }
  size_t lengthA = *i - startA;
  size_t lengthB = *j - startB;
  if (lengthA != lengthB) {
    return lengthA < lengthB ? -1 : 1;
  }
  return a.compare(startA, lengthA, b, startB, lengthB);
}

int CompareNatural(const std::string& a, const std::string& b) {
  size_t i = 0;
  size_t j = 0;
  while (i < a.size() && j < b.size()) {
    if (IsDigit(a[i]) && IsDigit(b[j])) {
      int numbers = CompareNumbers(a, &i, b, &j);
      if (numbers != 0) {
        return numbers;
      }
      continue;
    }
    unsigned char x = Folded(a[i]);
    unsigned char y = Folded(b[j]);
    if (x != y) {
      return x < y ? -1 : 1;
    }
    ++i;
    ++j;
  }
  bool aLeft = i < a.size();
  bool bLeft = j < b.size();
  return aLeft == bLeft ? 0 : (aLeft ? 1 : -1);
}

}  // namespace

bool NaturalLess(const std::string& a, const std::string& b) {
  int natural = CompareNatural(a, b);
  return natural != 0 ? natural < 0 : a < b;
}

}  // namespace vorlandix
