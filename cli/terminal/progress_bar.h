#pragma once
// A one-line progress bar for a terminal: percentage, bytes and rate, redrawn a few times a
// second at most. On anything that is not a terminal, or when it is not wanted (-q), it draws
// nothing.
#include <chrono>
#include <cstdint>
#include <cstdio>

namespace vorlandix::cli {

class ProgressBar {
 public:
  ProgressBar(std::FILE* stream, uint64_t total, bool wanted = true);
  void Update(uint64_t done);
  // Takes the bar off its line, so that a message can be printed there.
  void Clear();

 private:
  using Clock = std::chrono::steady_clock;
  std::FILE* stream_;
  bool enabled_;
  uint64_t total_;
  Clock::time_point start_;
  Clock::time_point lastDraw_;
  int shownWidth_ = 0;  // characters of the bar now on the line
};

}  // namespace vorlandix::cli
