// The plans the dialog and the command line hand to the engine: which rule admits the entries,
// the container, where the data go and where the cue points lie, all decided before anything is
// written.
#include <gtest/gtest.h>

#include "wav/chunks/cue_chunks.h"
#include "wav/plan/join_plan.h"

namespace vorlandix {
namespace {

// A usable 16-bit stereo PCM file in RIFF whose data chunk holds `size` bytes at `offset`.
WavDescription Pcm(uint64_t size, int64_t offset = 44) {
  WavDescription d{};
  d.problem = WavProblem::kNone;
  d.container = WavContainer::kRiff;
  d.fmt.formatTag = kWaveFormatPcm;
  d.fmt.subformatTag = kWaveFormatPcm;
  d.fmt.kind = SampleKind::kPcm;
  d.fmt.channels = 2;
  d.fmt.sampleRate = 48000;
  d.fmt.byteRate = 192000;
  d.fmt.blockAlign = 4;
  d.fmt.bitsPerSample = 16;
  d.formatSize = 16;
  d.dataOffset = offset;
  d.dataSize = size;
  d.dataSizeField = static_cast<uint32_t>(size);
  d.dataPresent = size;
  d.fileLength = offset + static_cast<int64_t>(size);
  return d;
}

std::vector<PlannedInput> Inputs(const std::vector<WavDescription>& descriptions) {
  std::vector<PlannedInput> inputs;
  for (size_t i = 0; i < descriptions.size(); ++i) {
    PlannedInput input;
    input.path = "take" + std::to_string(i) + ".wav";
    input.description = descriptions[i];
    inputs.push_back(input);
  }
  return inputs;
}

struct ContainerCase {
  const char* name;
  uint64_t eachSize;
  ContainerChoice choice;
  HeaderLayout layout;
};

TEST(JoinPlanTest, ContainerFollowsTheStatedSizesAndTheChoice) {
  const uint64_t big = 3000000000u;
  const ContainerCase cases[] = {
      {"small, when needed", 400, ContainerChoice::kWhenNeeded, HeaderLayout::kRiff},
      {"past 4 GiB, when needed", big, ContainerChoice::kWhenNeeded, HeaderLayout::kRf64},
      {"small, asked for", 400, ContainerChoice::kRf64, HeaderLayout::kRf64},
      {"past 4 GiB, refused", big, ContainerChoice::kRiff, HeaderLayout::kRiff},
  };
  for (const ContainerCase& c : cases) {
    WidePlanOptions options;
    options.container = c.choice;
    JoinPlan plan;
    PlanOutcome outcome = PlanWideJoin(Inputs({Pcm(c.eachSize), Pcm(c.eachSize)}), options, &plan);
    EXPECT_EQ(outcome.fault, PlanFault::kNone) << c.name;
    EXPECT_EQ(plan.output.layout, c.layout) << c.name;
    EXPECT_EQ(plan.estimatedDataSize, 2 * c.eachSize) << c.name;
    EXPECT_EQ(plan.rule, &WideJoinRule(false)) << c.name;
    // A refused RF64 leaves a plan the engine ends with "too large" before it writes.
    EXPECT_EQ(plan.estimatedDataSize > plan.output.dataLimit,
              c.layout == HeaderLayout::kRiff && c.eachSize == big)
        << c.name;
  }
}

// The data go to the offset (modulo 64 KiB) that holds most of the inputs' data bytes, and the
// header puts them there.
TEST(JoinPlanTest, DataGoWhereMostInputDataLie) {
  JoinPlan plan;
  PlanWideJoin(Inputs({Pcm(400, 44), Pcm(8000, 2048), Pcm(4000, 2048 + kDataAlignment)}), {},
               &plan);
  EXPECT_EQ(plan.dataOffsetWanted, 2048);
  plan.metadata.assign(24, 0);  // chunks before the data let a JUNK chunk place them
  LayOutJoin(&plan, HeaderLayout::kRiff);
  const OutputHeader& header = plan.output.header;
  EXPECT_EQ(header.bytes.size() % kDataAlignment, 2048u);
}

// The recorded sizes place every point; one past what a cue point states is refused, naming the
// input and its frame.
TEST(JoinPlanTest, CuePointsPastTheLastFrameAreRefused) {
  const uint64_t frames = uint64_t{kMaxCueFrame} + 1;
  WidePlanOptions options;
  options.cueLabel = [](const PlannedInput& input) { return input.path.substr(0, 5); };
  JoinPlan plan;
  PlanOutcome outcome =
      PlanWideJoin(Inputs({Pcm(400), Pcm(frames * 4 - 400), Pcm(4)}), options, &plan);
  EXPECT_EQ(outcome.fault, PlanFault::kCueTooFar);
  EXPECT_EQ(outcome.input, 2u);
  EXPECT_EQ(outcome.frame, frames);

  outcome = PlanWideJoin(Inputs({Pcm(400), Pcm(4)}), options, &plan);
  EXPECT_EQ(outcome.fault, PlanFault::kNone);
  ASSERT_TRUE(plan.markers);
  EXPECT_EQ(plan.inputs[0].cueLabel, "take0");
  EXPECT_EQ(plan.inputs[1].cueLabel, "take1");
  EXPECT_EQ(plan.inputs[1].startFrame, 100u);
  EXPECT_EQ(plan.output.header.afterData, CueChunksSize({"take0", "take1"}));
}

// The dialog's rule: PCM in RIFF only, the stated 32-bit size, and the same rate, channels and
// bits; the command line's takes RF64 and float, and asks every field of the samples to agree.
TEST(JoinRuleTest, DialogAndCommandLineAdmitWhatTheirRulesSay) {
  const JoinRule& dialog = DialogJoinRule();
  const JoinRule& wide = WideJoinRule(false);
  WavDescription rf64 = Pcm(400);
  rf64.container = WavContainer::kRf64;
  WavDescription otherAlign = Pcm(400);
  otherAlign.fmt.blockAlign = 6;
  WavDescription otherRate = Pcm(400);
  otherRate.fmt.sampleRate = 44100;
  EXPECT_TRUE(dialog.Joins(Pcm(400)));
  EXPECT_FALSE(dialog.Joins(rf64));
  EXPECT_TRUE(wide.Joins(rf64));
  EXPECT_TRUE(dialog.Matches(otherAlign, Pcm(8)));
  EXPECT_FALSE(wide.Matches(otherAlign, Pcm(8)));
  EXPECT_FALSE(dialog.Matches(otherRate, Pcm(8)));
  EXPECT_FALSE(wide.Matches(otherRate, Pcm(8)));

  WavDescription unfinalized = Pcm(0);
  unfinalized.problem = WavProblem::kUnfinalized;
  unfinalized.fileLength = 44 + 403;
  EXPECT_FALSE(wide.Joins(unfinalized));
  EXPECT_TRUE(WideJoinRule(true).Joins(unfinalized));
  EXPECT_EQ(WideJoinRule(true).DataSize(unfinalized), 400u) << "whole frames to the end";
}

// The dialog's plan: the recorded sizes summed and the reference's six fields in a 44-byte header.
TEST(JoinPlanTest, DialogPlanHasTheCanonicalHeader) {
  WavDescription reference = Pcm(100);
  reference.fmt.byteRate = 12345;
  JoinPlan plan = DialogJoinPlan({{"a.wav", 100}, {"b.wav", 300}}, reference);
  EXPECT_EQ(plan.estimatedDataSize, 400u);
  EXPECT_EQ(plan.rule, &DialogJoinRule());
  const OutputHeader& header = plan.output.header;
  ASSERT_EQ(header.bytes.size(), 44u);
  EXPECT_EQ(header.bytes[28] | header.bytes[29] << 8, 12345 & 0xFFFF);
  EXPECT_EQ(plan.output.dataLimit, 0xFFFFFFFFu - 36);
}

TakeFacts At(uint64_t timeReference, const std::string& family = "", const char* index = "") {
  TakeFacts facts;
  facts.hasTimeReference = true;
  facts.timeReference = timeReference;
  facts.familyUid = family;
  facts.totalFiles = family.empty() ? 0 : 2;
  facts.fileSetIndex = index;
  return facts;
}

// Each input against the one before it, on a clock at 48 kHz.
TEST(ContinuityTest, EachInputIsLinkedToTheOneBeforeIt) {
  const uint64_t day = 48000ull * 86400;
  struct Case {
    const char* name;
    TakeFacts before;
    uint64_t frames;  // of the input before
    TakeFacts after;
    Link link;
  };
  const Case cases[] = {
      {"continues", At(1000), 500, At(1500), {Continuity::kContinuous, 0}},
      {"a gap", At(1000), 500, At(49500), {Continuity::kGap, 48000}},
      {"an overlap", At(1000), 500, At(1400), {Continuity::kOverlap, 100}},
      {"one start", At(1000), 500, At(1000), {Continuity::kAtOnce, 0}},
      {"one file set", At(1000, "F1", "1"), 500, At(1500, "F1", "2"), {Continuity::kAtOnce, 0}},
      {"two file sets",
       At(1000, "F1", "1"),
       500,
       At(1500, "F2", "1"),
       {Continuity::kContinuous, 0}},
      {"a polyphonic file and its track",
       At(1000, "F1", "A"),
       500,
       At(1500, "F1", "1"),
       {Continuity::kAtOnce, 0}},
      {"one member twice",
       At(1000, "F1", "A"),
       500,
       At(1500, "F1", "A"),
       {Continuity::kContinuous, 0}},
      {"past midnight", At(day - 200), 500, At(300), {Continuity::kContinuous, 0}},
      {"no time reference", At(1000), 500, TakeFacts{}, {Continuity::kUnknown, 0}},
      {"an empty input before", At(1000), 0, At(1000), {Continuity::kContinuous, 0}},
      // A time reference near 2^64 whose input would end past it: never continuous, whatever
      // the wrapped sum would meet.
      {"a sum past 2^64", At(UINT64_MAX - 99), 500, At(400), {Continuity::kOutOfRange, 0}},
      {"a sum of 2^64 - 1",
       At(UINT64_MAX - 500),
       500,
       At(UINT64_MAX),
       {Continuity::kContinuous, 0}},
  };
  for (const Case& c : cases) {
    std::vector<Link> links = LinkTakes({{c.before, c.frames}, {c.after, 10}}, 48000);
    ASSERT_EQ(links.size(), 2u) << c.name;
    EXPECT_EQ(links[0].kind, Continuity::kFirst) << c.name;
    EXPECT_EQ(links[1].kind, c.link.kind) << c.name;
    EXPECT_EQ(links[1].samples, c.link.samples) << c.name;
    EXPECT_EQ(Continuous(links), c.link.kind == Continuity::kContinuous) << c.name;
  }
}

// --order time: sorted by time reference, equal ones in their order, and linked as sorted; an
// input without one is refused by its place in the order given.
TEST(JoinPlanTest, OrderByTimeSortsThenLinks) {
  std::vector<PlannedInput> inputs = Inputs({Pcm(400), Pcm(400), Pcm(400)});
  inputs[0].facts = At(200);
  inputs[1].facts = At(100);
  inputs[2].facts = At(300);
  WidePlanOptions options;
  options.orderByTime = true;
  JoinPlan plan;
  ASSERT_EQ(PlanWideJoin(inputs, options, &plan).fault, PlanFault::kNone);
  ASSERT_EQ(plan.inputs.size(), 3u);
  EXPECT_EQ(plan.inputs[0].path, "take1.wav");
  EXPECT_EQ(plan.inputs[1].path, "take0.wav");
  EXPECT_EQ(plan.inputs[2].path, "take2.wav");
  EXPECT_TRUE(Continuous(ContinuityOf(plan))) << "100 frames each, 100 samples apart";

  inputs[1].facts = TakeFacts{};
  PlanOutcome outcome = PlanWideJoin(inputs, options, &plan);
  EXPECT_EQ(outcome.fault, PlanFault::kNoTimeReference);
  EXPECT_EQ(outcome.input, 1u);
}

}  // namespace
}  // namespace vorlandix
