/*
 * Classifies each input against the one before it by comparing where the earlier one ended with
 * where the later one starts. The tests in LinkOf run from the strongest evidence down, so their
 * order decides the result.
 */
#include "wav/plan/continuity.h"

#include <cstdint>

namespace vorlandix {
namespace {

bool OneFileSet(const TakeFacts& a, const TakeFacts& b) {
  return !a.familyUid.empty() && a.familyUid == b.familyUid && a.fileSetIndex != b.fileSetIndex;
}

Link LinkOf(const TakeTiming& before, const TakeTiming& take, uint64_t day) {
  if (OneFileSet(before.facts, take.facts)) {
    return {Continuity::kAtOnce, 0};
  }
  if (!before.facts.hasTimeReference || !take.facts.hasTimeReference) {
    return {Continuity::kUnknown, 0};
  }
  uint64_t start = before.facts.timeReference;
  uint64_t next = take.facts.timeReference;
  // An empty take is let through: its end equals its start, so the next counts as continuous.
  if (next == start && before.frames > 0) {
    return {Continuity::kAtOnce, 0};
  }
  if (before.frames > UINT64_MAX - start) {
    return {Continuity::kOutOfRange, 0};
  }
  uint64_t end = start + before.frames;
  // At 48000 Hz a day is 4147200000 samples: an end of 4147300000 wraps to 100000. Without this a
  // midnight crossing would look like a huge overlap.
  if (next == end || (day > 0 && end >= day && next == end % day)) {
    return {Continuity::kContinuous, 0};
  }
  return next > end ? Link{Continuity::kGap, next - end} : Link{Continuity::kOverlap, end - next};
}

}  // namespace

std::vector<Link> LinkTakes(const std::vector<TakeTiming>& takes, uint32_t sampleRate) {
  const uint64_t day = uint64_t{sampleRate} * 86400;
  std::vector<Link> links;
  for (size_t i = 0; i < takes.size(); ++i) {
    links.push_back(i == 0 ? Link{} : LinkOf(takes[i - 1], takes[i], day));
  }
  return links;
}

bool Continuous(const std::vector<Link>& links) {
  for (const Link& link : links) {
    if (link.kind != Continuity::kFirst && link.kind != Continuity::kContinuous) {
      return false;
    }
  }
  return true;
}

}  // namespace vorlandix
