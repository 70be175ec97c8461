/*
 * Draws progress by rewriting one terminal line after a carriage return. Update is cheap to call
 * often, since it returns early between redraws; shownWidth_ carries the line's width from one
 * redraw to the next and on to Clear.
 */
#include "cli/terminal/progress_bar.h"

#include <algorithm>

#include "cli/terminal/terminal_text.h"

namespace vorlandix::cli {
namespace {

constexpr auto kRedrawInterval = std::chrono::milliseconds(200);
constexpr double kMiB = 1024.0 * 1024.0;

}  // namespace

// lastDraw_ starts at the start time, so a job shorter than the redraw interval shows no bar.
ProgressBar::ProgressBar(std::FILE* stream, uint64_t total, bool wanted)
    : stream_(stream),
      enabled_(wanted && IsTerminal(stream)),
      total_(total),
      start_(Clock::now()),
      lastDraw_(start_) {}

void ProgressBar::Update(uint64_t done) {
  if (!enabled_) {
    return;
  }
  Clock::time_point now = Clock::now();
  if (now - lastDraw_ < kRedrawInterval) {
    return;
  }
  lastDraw_ = now;
  double seconds = std::chrono::duration<double>(now - start_).count();
  // A total of 0 counts as done, which avoids dividing by zero; done beyond the total stays at
  // 100.
  double percent =
      total_ == 0
          ? 100.0
          : std::min(100.0, 100.0 * static_cast<double>(done) / static_cast<double>(total_));
  double rate = seconds > 0 ? static_cast<double>(done) / kMiB / seconds : 0.0;
  int width =
      std::fprintf(stream_, "\r%3d%%  %.1f / %.1f MiB  %.1f MiB/s", static_cast<int>(percent),
                   static_cast<double>(done) / kMiB, static_cast<double>(total_) / kMiB, rate);
  // A shorter line than the last one leaves its tail behind unless it is blanked.
  for (int i = width; i < shownWidth_; ++i) {
    std::fputc(' ', stream_);
  }
  shownWidth_ = std::max(width, shownWidth_);
  std::fflush(stream_);
}

void ProgressBar::Clear() {
  // Zero also covers a disabled bar, which has never drawn, so nothing reaches a redirected
  // stream.
  if (shownWidth_ == 0) {
    return;
  }
  // The second return leaves the cursor at the line's start for the next message.
  std::fprintf(stream_, "\r%*s\r", shownWidth_, "");
  std::fflush(stream_);
  shownWidth_ = 0;
}

}  // namespace vorlandix::cli
