// A small timer of the blend routines for builds without Google Benchmark (the 32-bit Windows
// build under Wine) and, for a like-for-like comparison, the native build too. Every routine
// and memcpy of the same bytes, on 1024 x 1024 and 64 x 64 rectangles, and the keyed copies of
// rectangles inside 1100-wide surfaces beside memcpy of their rows, is timed in batches of
// about 20 ms; the batches of all cases run in a shuffled order, each case `repetitions` times,
// and each case's median rate is printed as one tab-separated line: name, side, Mpixels/s.
//
// usage: blend_timer [repetitions] [seed]
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "bench/blend_cases.h"

namespace vorlandix {
namespace bench {
namespace {

using Clock = std::chrono::steady_clock;

constexpr double kBatchSeconds = 0.02;

struct Case {
  Case(std::string n, int s, std::function<void()> r) : name(std::move(n)), side(s), run(r) {}
  std::string name;
  int side;
  std::function<void()> run;
  long iterations = 1;
  std::vector<double> rates;  // Mpixels/s of each batch
};

double SecondsFor(Case& c, long iterations) {
  const Clock::time_point start = Clock::now();
  for (long i = 0; i < iterations; ++i) {
    c.run();
  }
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Doubles the batch until it lasts a tenth of the goal, then scales it to the goal.
void Calibrate(Case& c) {
  long iterations = 1;
  double seconds = SecondsFor(c, iterations);
  while (seconds < kBatchSeconds / 10) {
    iterations *= 2;
    seconds = SecondsFor(c, iterations);
  }
  c.iterations =
      std::max(1L, static_cast<long>(static_cast<double>(iterations) * kBatchSeconds / seconds));
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

std::vector<std::unique_ptr<Case>> MakeCases() {
  std::vector<std::unique_ptr<Case>> cases;
  for (int side : kSizes) {
    for (int bytesPerPixel : {2, 4}) {
      auto dst = std::make_shared<Surface>(side, bytesPerPixel, 1);
      auto src = std::make_shared<Surface>(side, bytesPerPixel, 2);
      cases.push_back(std::make_unique<Case>(
          Case{"Memcpy" + std::to_string(bytesPerPixel * 8), side,
               [dst, src] { std::memcpy(dst->data, src->data, dst->Bytes()); }}));
    }
    for (const Routine& r : kRoutines) {
      auto blit = std::make_shared<Blit>(r.routine, side, r.bytesPerPixel);
      cases.push_back(std::make_unique<Case>(r.name, side, [blit] { blit->Run(); }));
    }
    for (const Routine& r : kInsideRoutines) {
      auto blit = std::make_shared<Blit>(r.routine, side, r.bytesPerPixel, kWideSurface);
      cases.push_back(std::make_unique<Case>(r.name, side, [blit] { blit->Run(); }));
    }
  }
  return cases;
}

}  // namespace
}  // namespace bench
}  // namespace vorlandix

int main(int argc, char** argv) {
  using namespace vorlandix::bench;
  const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
  const unsigned seed = argc > 2 ? static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10)) : 1;
  std::vector<std::unique_ptr<Case>> cases = MakeCases();
  std::vector<Case*> order;
  for (auto& c : cases) {
    Calibrate(*c);
    order.insert(order.end(), static_cast<size_t>(repetitions), c.get());
  }
  std::shuffle(order.begin(), order.end(), std::mt19937(seed));
  for (Case* c : order) {
    const double seconds = SecondsFor(*c, c->iterations);
    c->rates.push_back(static_cast<double>(c->iterations) * c->side * c->side / seconds / 1e6);
  }
  for (auto& c : cases) {
    std::printf("%s\t%d\t%.1f\n", c->name.c_str(), c->side, Median(c->rates));
  }
  return 0;
}
