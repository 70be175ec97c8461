#include "wav/plan/join_rule.h"

#include "wav/format/probe.h"

namespace vorlandix {
namespace {

// The bytes of one frame as the format's channels and bits give them (the dialog's rule does not
// check the block align, and their product may exceed 16 bits); 0 when they describe none.
uint64_t FrameBytes(const WavDescription& d) {
  return uint64_t{d.fmt.channels} * ((uint64_t{d.fmt.bitsPerSample} + 7) / 8);
}

// The list rules' test: the same rate, channel count and bit depth; the header carries the
// reference file's six format fields. The data size is taken as stored, in whole frames: part of
// a frame would shift every later entry's samples.
class DialogRule final : public JoinRule {
 public:
  bool Joins(const WavDescription& d) const override { return DialogAccepts(d); }
  size_t FewestEntries() const override { return 2; }
  uint64_t DataSize(const WavDescription& d) const override {
    return WholeFrameBytes(d.dataSizeField, FrameBytes(d));
  }
  bool Matches(const WavDescription& d, const WavDescription& format) const override {
    return SameSampleFormat(d.fmt, format.fmt);
  }
  OutputHeader Header(const WavDescription& format, uint64_t dataSize, HeaderLayout,
                      const HeaderExtras&) const override {
    return CanonicalHeader(FormatView(format), dataSize);
  }
};

class WideRule final : public JoinRule {
 public:
  explicit WideRule(bool ignoreLength) : ignoreLength_(ignoreLength) {}

  bool Joins(const WavDescription& d) const override { return JoinableFile(d, ignoreLength_); }
  size_t FewestEntries() const override { return 1; }
  uint64_t DataSize(const WavDescription& d) const override {
    return JoinableDataSize(d, ignoreLength_);
  }
  bool Matches(const WavDescription& d, const WavDescription& format) const override {
    return SameSamples(d, format);
  }
  OutputHeader Header(const WavDescription& format, uint64_t dataSize, HeaderLayout layout,
                      const HeaderExtras& extras) const override {
    return BuildOutputHeader(format, dataSize, layout, extras);
  }

 private:
  bool ignoreLength_;
};

}  // namespace

const JoinRule& DialogJoinRule() {
  static const DialogRule rule;
  return rule;
}

const JoinRule& WideJoinRule(bool ignoreLength) {
  static const WideRule stated(false);
  static const WideRule toTheEnd(true);
  return ignoreLength ? toTheEnd : stated;
}

}  // namespace vorlandix
