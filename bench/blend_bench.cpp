// Speed of the blend routines in Mpixels/s on a 1024 x 1024 and a 64 x 64 rectangle, beside
// memcpy of the same bytes, pixman's nearest operations and per-component loops, with the
// speed goals worked out from the same run at the end; then each routine's variant of every
// level the processor has, at 1024 x 1024 beside memcpy, with the level chosen marked.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "bench/blend_cases.h"
#include "bench/per_component.h"
#include "support/blend/blend.h"
#include "support/blend/blend_variants.h"
#include "support/cpu/cpu_levels.h"

namespace vorlandix {
namespace bench {
namespace {

void RunRoutine(benchmark::State& state, BlitRoutine routine, int bytesPerPixel,
                int surfaceSide = 0) {
  const int size = static_cast<int>(state.range(0));
  Blit blit(routine, size, bytesPerPixel, surfaceSide);
  for (auto _ : state) {
    blit.Run();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * size * size);
}

void RunMemcpy(benchmark::State& state, int bytesPerPixel) {
  const int size = static_cast<int>(state.range(0));
  Surface dst(size, bytesPerPixel, 1);
  Surface src(size, bytesPerPixel, 2);
  for (auto _ : state) {
    std::memcpy(dst.data, src.data, dst.Bytes());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * size * size);
}

// pixman_image_composite32 with a source, an optional solid mask of half alpha (the nearest to
// a constant-alpha blend) and a destination of one format.
void RunPixman(benchmark::State& state, pixman_op_t op, pixman_format_code_t format, bool mask) {
  const int size = static_cast<int>(state.range(0));
  const int bytesPerPixel = PIXMAN_FORMAT_BPP(format) / 8;
  Surface dst(size, bytesPerPixel, 1);
  Surface src(size, bytesPerPixel, 2);
  pixman_image_t* dstImage = pixman_image_create_bits(
      format, size, size, reinterpret_cast<uint32_t*>(dst.data), dst.stride);
  pixman_image_t* srcImage = pixman_image_create_bits(
      format, size, size, reinterpret_cast<uint32_t*>(src.data), src.stride);
  pixman_color_t half = {0, 0, 0, 0x8000};
  pixman_image_t* maskImage = mask ? pixman_image_create_solid_fill(&half) : nullptr;
  for (auto _ : state) {
    pixman_image_composite32(op, srcImage, maskImage, dstImage, 0, 0, 0, 0, 0, 0, size, size);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * size * size);
  if (maskImage) {
    pixman_image_unref(maskImage);
  }
  pixman_image_unref(srcImage);
  pixman_image_unref(dstImage);
}

// The per-component baselines, measured like the routines.
const Routine kBaselines[] = {
    {"PerComponentAdd16", PerComponentAdd16, 2},
    {"PerComponentSub16", PerComponentSub16, 2},
    {"PerComponentAlpha16", PerComponentAlpha16, 2},
    {"PerComponentAdd32", PerComponentAdd32, 4},
    {"PerComponentSub32", PerComponentSub32, 4},
    {"PerComponentAlpha32", PerComponentAlpha32, 4},
};

struct PixmanCase {
  const char* name;
  pixman_op_t op;
  pixman_format_code_t format;
  bool mask;
};

const PixmanCase kPixman[] = {
    {"PixmanSrc8888", PIXMAN_OP_SRC, PIXMAN_a8r8g8b8, false},
    {"PixmanAdd8888", PIXMAN_OP_ADD, PIXMAN_a8r8g8b8, false},
    {"PixmanOverSolidMask8888", PIXMAN_OP_OVER, PIXMAN_a8r8g8b8, true},
    {"PixmanSrc1555", PIXMAN_OP_SRC, PIXMAN_x1r5g5b5, false},
    {"PixmanAdd1555", PIXMAN_OP_ADD, PIXMAN_x1r5g5b5, false},
    {"PixmanOverSolidMask1555", PIXMAN_OP_OVER, PIXMAN_x1r5g5b5, true},
};

// The per-component baselines must give the routines' results, or the comparison is unfair.
bool BaselinesAgree() {
  const std::pair<BlitRoutine, BlitRoutine> pairs[] = {
      {PerComponentAdd16, Blit16Add},     {PerComponentSub16, Blit16Sub},
      {PerComponentAlpha16, Blit16Alpha}, {PerComponentAdd32, Blit32Add},
      {PerComponentSub32, Blit32Sub},     {PerComponentAlpha32, Blit32Alpha},
  };
  for (const auto& [baseline, routine] : pairs) {
    const int bpp = routine == Blit16Add || routine == Blit16Sub || routine == Blit16Alpha ? 2 : 4;
    Surface a(64, bpp, 3);
    Surface b(64, bpp, 3);
    Surface src(64, bpp, 4);
    BlitParams pa{a.data, src.data, a.stride, src.stride, 64, 64, 0, kAlpha};
    BlitParams pb{b.data, src.data, b.stride, src.stride, 64, 64, 0, kAlpha};
    baseline(&pa);
    routine(&pb);
    if (std::memcmp(a.data, b.data, a.Bytes()) != 0) {
      return false;
    }
  }
  return true;
}

// Keeps every run's rate and prints the goal table after the ordinary console output.
class GoalReporter : public benchmark::ConsoleReporter {
 public:
  // With repetitions the median stands for a benchmark, otherwise its one run.
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      auto it = run.counters.find("items_per_second");
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (it == run.counters.end() || (run.run_type == Run::RT_Aggregate && !median)) {
        continue;
      }
      const std::string name = run.run_name.function_name + "/" + run.run_name.args;
      if (median || !fromMedian_.count(name)) {
        rates_[name] = it->second.value / 1e6;
      }
      if (median) {
        fromMedian_.insert(name);
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\n%-26s %14s %14s\n", "Mpixels/s", "1024x1024", "64x64");
    for (const std::string& name : names_) {
      std::printf("%-26s %14.0f %14.0f\n", name.c_str(), Rate(name, 1024), Rate(name, 64));
    }
    std::printf("\n%-48s %8s %10s %10s\n", "goal", "needed", "1024x1024", "64x64");
    Goal("Blit32Copy / memcpy", "Blit32Copy", "Memcpy32", 0.9);
    Goal("Blit32CopyKeyed / memcpy", "Blit32CopyKeyed", "Memcpy32", 0.7);
    Goal("Blit16CopyKeyed / memcpy", "Blit16CopyKeyed", "Memcpy16", 0.7);
    Goal("Blit32CopyKeyed inside 1100 / memcpy", "Blit32CopyKeyedInside1100", "Memcpy32", 0.7, 64);
    Goal("Blit16CopyKeyed inside 1100 / memcpy", "Blit16CopyKeyedInside1100", "Memcpy16", 0.7, 64);
    Goal("Blit32CopyKeyed inside 1100 / its rows' memcpy", "Blit32CopyKeyedInside1100",
         "MemcpyRows32Inside1100", 0.7, 64);
    Goal("Blit16CopyKeyed inside 1100 / its rows' memcpy", "Blit16CopyKeyedInside1100",
         "MemcpyRows16Inside1100", 0.7, 64);
    // Two reads and a write for memcpy's read and write: near 0.67 at most where memory
    // bounds both (the goal is set at 1024 x 1024; the 64 x 64 figure is shown as well).
    for (const Routine& r : kRoutines) {
      Goal(std::string(r.name) + " / memcpy", r.name,
           r.bytesPerPixel == 2 ? "Memcpy16" : "Memcpy32", 0.6, 1024);
    }
    Goal("Blit32AddMmx / pixman ADD", "Blit32AddMmx", "PixmanAdd8888", 1.0);
    Goal("Blit32SubMmx / pixman ADD", "Blit32SubMmx", "PixmanAdd8888", 1.0);
    Goal("Blit32AlphaMmx / pixman OVER solid mask", "Blit32AlphaMmx", "PixmanOverSolidMask8888",
         1.5);
    for (const char* op : {"Add", "Sub", "Alpha"}) {
      for (const char* depth : {"16", "32"}) {
        const std::string routine = std::string("Blit") + depth + op;
        const std::string baseline = std::string("PerComponent") + op + depth;
        Goal(routine + " / per-component loop", routine, baseline, 1.5);
      }
    }
    Goal("Blit16Add / pixman ADD x1r5g5b5", "Blit16Add", "PixmanAdd1555", 2.0);
    Goal("Blit16Alpha / pixman OVER solid x1r5g5b5", "Blit16Alpha", "PixmanOverSolidMask1555", 2.0);
    Levels();
  }

  void Name(const std::string& name) { names_.push_back(name); }

 private:
  // Each routine at every level beside memcpy at 1024 x 1024: "-" where the level has no
  // variant of its own, "n/a" where the processor lacks the level, "*" at the level chosen; then
  // the entry point (which runs the chosen variant) against the goal of 0.6.
  void Levels() const {
    const blend::Level highest = ProcessorCpuLevel();
    std::printf("\n%-22s", "routine / memcpy 1024");
    for (int level = 0; level < blend::kLevels; ++level) {
      if (Offered(static_cast<blend::Level>(level))) {
        std::printf(" %7s", CpuLevelName(static_cast<blend::Level>(level)));
      }
    }
    std::printf("   chosen          goal 0.60\n");
    for (int slot = 0; slot < blend::kSlots; ++slot) {
      const Routine& r = kRoutines[slot];
      const blend::Slot s = static_cast<blend::Slot>(slot);
      const double memcpy = Rate(r.bytesPerPixel == 2 ? "Memcpy16" : "Memcpy32", 1024);
      const blend::Level chosen = blend::ChosenLevel(s);
      std::printf("%-22s", r.name);
      for (int level = 0; level < blend::kLevels; ++level) {
        const blend::Level l = static_cast<blend::Level>(level);
        if (!Offered(l)) {
          continue;
        }
        if (level > static_cast<int>(highest)) {
          std::printf(" %7s", "n/a");
        } else if (blend::VariantAt(l, s) == nullptr) {
          std::printf(" %7s", "-");
        } else {
          const double ratio = Rate(LevelName(r.name, l), 1024) / memcpy;
          std::printf(" %6.2f%c", ratio, l == chosen ? '*' : ' ');
        }
      }
      const double ratio = Rate(r.name, 1024) / memcpy;
      std::printf("   %-7s %5.2f   %s\n", CpuLevelName(chosen), ratio, ratio >= 0.6 ? "ok" : "NO");
    }
  }

  // True when some routine has a variant at the level.
  static bool Offered(blend::Level level) {
    for (int slot = 0; slot < blend::kSlots; ++slot) {
      if (blend::VariantAt(level, static_cast<blend::Slot>(slot)) != nullptr) {
        return true;
      }
    }
    return false;
  }

 public:
  static std::string LevelName(const char* routine, blend::Level level) {
    return std::string(routine) + "@" + CpuLevelName(level);
  }

 private:
  double Rate(const std::string& name, int size) const {
    auto it = rates_.find(name + "/" + std::to_string(size));
    return it == rates_.end() ? 0.0 : it->second;
  }

  // a / b at both sizes against what is needed; with `only`, the goal holds at that size alone
  // and the other figure is shown without a verdict.
  void Goal(const std::string& what, const std::string& a, const std::string& b, double needed,
            int only = 0) {
    std::printf("%-48s %8.2f", what.c_str(), needed);
    for (int size : kSizes) {
      const double ratio = Rate(b, size) > 0 ? Rate(a, size) / Rate(b, size) : 0.0;
      const char* verdict = only != 0 && size != only ? "" : ratio >= needed ? "ok" : "NO";
      std::printf(" %6.2f %-3s", ratio, verdict);
    }
    std::printf("\n");
  }

  std::map<std::string, double> rates_;
  std::set<std::string> fromMedian_;
  std::vector<std::string> names_;
};

void Register(GoalReporter& reporter, const std::string& name,
              std::function<void(benchmark::State&)> run) {
  reporter.Name(name);
  benchmark::RegisterBenchmark(name.c_str(), run)->Arg(1024)->Arg(64);
}

// Every level's own variant of each routine, at 1024 x 1024 only (for the table of levels).
void RegisterLevels() {
  for (int slot = 0; slot < blend::kSlots; ++slot) {
    const Routine& r = kRoutines[slot];
    for (int level = 0; level <= static_cast<int>(ProcessorCpuLevel()); ++level) {
      const blend::Level l = static_cast<blend::Level>(level);
      const BlitRoutine variant = blend::VariantAt(l, static_cast<blend::Slot>(slot));
      if (variant != nullptr) {
        const int bytesPerPixel = r.bytesPerPixel;
        benchmark::RegisterBenchmark(GoalReporter::LevelName(r.name, l).c_str(),
                                     [variant, bytesPerPixel](benchmark::State& s) {
                                       RunRoutine(s, variant, bytesPerPixel);
                                     })
            ->Arg(1024);
      }
    }
  }
}

}  // namespace
}  // namespace bench
}  // namespace vorlandix

int main(int argc, char** argv) {
  using namespace vorlandix::bench;
  if (!BaselinesAgree()) {
    std::fprintf(stderr, "a per-component baseline disagrees with its routine\n");
    return 1;
  }
  GoalReporter reporter;
  Register(reporter, "Memcpy16", [](benchmark::State& s) { RunMemcpy(s, 2); });
  Register(reporter, "Memcpy32", [](benchmark::State& s) { RunMemcpy(s, 4); });
  std::vector<Routine> routines(std::begin(kRoutines), std::end(kRoutines));
  routines.insert(routines.end(), std::begin(kBaselines), std::end(kBaselines));
  for (const Routine& r : routines) {
    Register(reporter, r.name,
             [r](benchmark::State& s) { RunRoutine(s, r.routine, r.bytesPerPixel); });
  }
  RegisterLevels();
  // The keyed copies of a rectangle inside an 1100-wide surface, whose rows lie apart, and
  // memcpy of the same rows.
  for (const Routine& r : kInsideRoutines) {
    Register(reporter, r.name,
             [r](benchmark::State& s) { RunRoutine(s, r.routine, r.bytesPerPixel, kWideSurface); });
  }
  for (const PixmanCase& c : kPixman) {
    Register(reporter, c.name, [c](benchmark::State& s) { RunPixman(s, c.op, c.format, c.mask); });
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
