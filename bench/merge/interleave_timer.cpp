// The interleaver in memory, without files: every level the processor has, for units of 2, 3
// and 4 bytes from 2, 4 and 8 streams, beside memcpy of the same output bytes. One merge block
// (65536 frames) is interleaved over and over for about 50 ms, five times, and the median rate
// of output bytes is printed as a tab-separated line: level, width, streams, GB/s. Built by
// both builds, so that the 32-bit Windows build can be timed under Wine beside the native one.
//
// usage: interleave_timer
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

#include "wav/engine/interleave/interleave.h"

namespace vorlandix {
namespace {

using Clock = std::chrono::steady_clock;

constexpr size_t kFrames = 65536;
constexpr double kBatchSeconds = 0.05;
constexpr int kBatches = 5;

// The median rate, in GB/s, of `bytes` made by each run.
double Rate(const std::function<void()>& run, size_t bytes) {
  std::vector<double> rates;
  for (int batch = 0; batch < kBatches; ++batch) {
    long runs = 0;
    const Clock::time_point start = Clock::now();
    double seconds = 0;
    while (seconds < kBatchSeconds) {
      run();
      ++runs;
      seconds = std::chrono::duration<double>(Clock::now() - start).count();
    }
    rates.push_back(static_cast<double>(runs) * static_cast<double>(bytes) / seconds / 1e9);
  }
  std::sort(rates.begin(), rates.end());
  return rates[kBatches / 2];
}

void TimeShape(uint32_t width, size_t streams) {
  std::vector<std::vector<uint8_t>> data(streams, std::vector<uint8_t>(kFrames * width));
  std::vector<const uint8_t*> sources;
  for (size_t s = 0; s < streams; ++s) {
    std::fill(data[s].begin(), data[s].end(), static_cast<uint8_t>(s + 1));
    sources.push_back(data[s].data());
  }
  std::vector<uint8_t> out(kFrames * width * streams);
  const int highest = static_cast<int>(ProcessorCpuLevel());
  for (int level = 0; level <= highest; ++level) {
    interleave::UniformRoutine routine =
        interleave::VariantAt(static_cast<interleave::Level>(level), width);
    if (routine == nullptr) {
      continue;
    }
    double rate = Rate([&] { routine(sources.data(), streams, kFrames, out.data()); }, out.size());
    std::printf("%s\t%u\t%zu\t%.1f\n", CpuLevelName(static_cast<interleave::Level>(level)), width,
                streams, rate);
  }
  double copy = Rate(
      [&] {
        for (size_t s = 0; s < streams; ++s) {
          std::memcpy(out.data() + s * data[s].size(), data[s].data(), data[s].size());
        }
      },
      out.size());
  std::printf("memcpy\t%u\t%zu\t%.1f\n", width, streams, copy);
}

}  // namespace
}  // namespace vorlandix

int main() {
  std::printf("level\twidth\tstreams\tGB/s\n");
  for (uint32_t width = 2; width <= 4; ++width) {
    for (size_t streams : {2, 4, 8}) {
      vorlandix::TimeShape(width, streams);
    }
  }
  return 0;
}
