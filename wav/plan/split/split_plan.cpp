/*
 * Cuts one recording into parts, either by channel groups or at frame positions, and works out
 * each part's format, metadata, cue points and container. Both planners replace the plan's parts,
 * and both pass the input's chunks through EditedMetadata, which takes the iXML edit as a function
 * with an untyped context. A part's header depends on its metadata, cue labels and wanted offset,
 * so the container is chosen last. CutsUnderSize tries out segments made by SegmentPart, the
 * function PlanSegmentSplit also uses, so the sizes it measures are those of the parts planned
 * from its cuts.
 */
#include "wav/plan/split/split_plan.h"

#include <algorithm>
#include <cstdio>

#include "wav/chunks/cue_chunks.h"
#include "wav/chunks/data_placement.h"
#include "wav/chunks/ixml_edit.h"
#include "wav/format/byte_order.h"
#include "wav/format/chunk_writer.h"
#include "wav/plan/merge_format.h"

namespace vorlandix {
namespace {

constexpr size_t kBextTimeReferenceAt = 338;  // TimeReferenceLow, then High

struct Chunk {
  uint32_t tag;
  std::vector<uint8_t> body;
};

// The whole chunks KeptMetadata holds, one by one.
std::vector<Chunk> ChunksOf(const std::vector<uint8_t>& all) {
  std::vector<Chunk> chunks;
  for (size_t at = 0; at + 8 <= all.size();) {
    uint32_t size = LoadLe32(all.data() + at + 4);
    // A chunk that claims more bytes than remain ends the list; those before it are kept.
    if (at + 8 + size > all.size()) {
      break;
    }
    chunks.push_back(
        {LoadLe32(all.data() + at), {all.begin() + at + 8, all.begin() + at + 8 + size}});
    at += 8 + size + size % 2;
  }
  return chunks;
}

std::vector<uint8_t> Whole(const std::vector<Chunk>& chunks) {
  std::vector<uint8_t> out;
  ChunkWriter writer(&out);
  for (const Chunk& chunk : chunks) {
    writer.Chunk(chunk.tag, chunk.body.data(), chunk.body.size());
  }
  return out;
}

// The text ends at the first NUL, so NUL padding behind a document is not handed to the iXML
// functions.
std::string Text(const std::vector<uint8_t>& body) {
  std::string text(body.begin(), body.end());
  return text.substr(0, text.find('\0'));
}

std::vector<uint8_t> Body(const std::string& text) {
  return {text.begin(), text.end()};
}

// The chunks with bext's time reference and iXML's edited: every other byte stays.
std::vector<uint8_t> EditedMetadata(const SplitSource& source, uint64_t shift,
                                    std::string (*ixml)(const std::string&, const void*),
                                    const void* context) {
  std::vector<Chunk> chunks = ChunksOf(source.metadata);
  for (Chunk& chunk : chunks) {
    // A bext body shorter than 346 bytes has no whole time reference and passes through unchanged.
    if (chunk.tag == FourCc("bext") && chunk.body.size() >= kBextTimeReferenceAt + 8) {
      uint8_t* at = chunk.body.data() + kBextTimeReferenceAt;
      // Joined to 64 bits first so that the sum carries: a low half of 0xFFFFFFFF plus a shift of
      // 1 stores 0 and raises the high half by 1.
      uint64_t reference = LoadLe32(at) | (uint64_t{LoadLe32(at + 4)} << 32);
      reference += shift;
      StoreLe32(at, static_cast<uint32_t>(reference));
      StoreLe32(at + 4, static_cast<uint32_t>(reference >> 32));
    } else if (chunk.tag == FourCc("iXML")) {
      chunk.body = Body(ixml(Text(chunk.body), context));
    }
  }
  return Whole(chunks);
}

std::string IxmlText(const SplitSource& source) {
  for (const Chunk& chunk : ChunksOf(source.metadata)) {
    if (chunk.tag == FourCc("iXML")) {
      return Text(chunk.body);
    }
  }
  return {};
}

// A family for parts whose input names none: the same input gives the same family.
std::string FamilyOf(const SplitSource& source) {
  if (!source.facts.familyUid.empty()) {
    return source.facts.familyUid;
  }
  // A 64-bit FNV-1a hash over the file name without its directories, the data size and the time
  // reference: moving the file keeps its family, renaming it gives another.
  uint64_t hash = 0xCBF29CE484222325ull;
  auto mix = [&hash](uint64_t value) {
    for (int i = 0; i < 8; ++i) {
      hash = (hash ^ ((value >> (8 * i)) & 0xFF)) * 0x100000001B3ull;
    }
  };
  size_t slash = source.path.find_last_of("/\\");
  for (char c : source.path.substr(slash == std::string::npos ? 0 : slash + 1)) {
    mix(static_cast<unsigned char>(c));
  }
  mix(source.description.dataSize);
  mix(source.facts.timeReference);
  char text[32];
  std::snprintf(text, sizeof text, "VORLANDIX%016llX", static_cast<unsigned long long>(hash));
  return text;
}

// The bits of the input's channel mask that belong to channels [first, first + count), where
// the mask names a speaker for every channel; otherwise 0.
uint32_t GroupMask(const WavDescription& d, uint16_t first, uint16_t count) {
  uint32_t mask = d.fmt.formatTag == kWaveFormatExtensible ? d.fmt.channelMask : 0;
  int speakers = 0;
  for (uint32_t bits = mask; bits != 0; bits &= bits - 1) {
    ++speakers;
  }
  if (speakers != d.fmt.channels) {
    return 0;
  }
  // Channels take the mask's bits from the lowest up: of mask 0x33 with four channels, channels 2
  // and 3 get 0x30.
  uint32_t group = 0;
  int channel = 0;
  for (uint32_t bit = 1; bit != 0; bit <<= 1) {
    if ((mask & bit) != 0) {
      if (channel >= first && channel < first + count) {
        group |= bit;
      }
      ++channel;
    }
  }
  return group;
}

// Describes the group as if it were a file of its own and merges that one input, so that
// MergedFormat's rules for PCM, float and extensible apply to parts as well.
WavDescription GroupFormat(const WavDescription& input, const ChannelGroup& group) {
  WavDescription one = input;
  one.fmt.channels = group.count;
  one.fmt.blockAlign = static_cast<uint16_t>(SampleBytes(input) * group.count);
  one.fmt.channelMask = GroupMask(input, group.first, group.count);
  // Frames are counted from the input, whose block align is still the whole frame's.
  one.dataSize = FrameCount(input, input.dataSize) * one.fmt.blockAlign;
  return MergedFormat({&one});
}

void ChooseLayout(SplitPart* part) {
  // PartHeader reads the layout, so RIFF is set before the header that gives the limit is built.
  part->layout = HeaderLayout::kRiff;
  if (part->format.dataSize > MaxRiffData(PartHeader(*part))) {
    part->layout = HeaderLayout::kRf64;
  }
}

struct ChannelEdit {
  ChannelGroup group;
  std::string family;
  uint32_t total;
  uint32_t index;
};

std::string ChannelIxml(const std::string& xml, const void* context) {
  const auto& edit = *static_cast<const ChannelEdit*>(context);
  return IxmlForChannels(xml, edit.group.first, edit.group.count, edit.family, edit.total,
                         edit.index);
}

std::string SegmentIxml(const std::string& xml, const void* context) {
  return IxmlShifted(xml, *static_cast<const uint64_t*>(context));
}

SplitPart SegmentPart(const SplitSource& source, uint64_t first, uint64_t frames) {
  const WavDescription& d = source.description;
  SplitPart part;
  part.firstFrame = first;
  part.frames = frames;
  part.hasTimeReference = source.facts.hasTimeReference;
  part.timeReference = source.facts.timeReference + first;
  part.format = d;
  part.format.container = WavContainer::kRiff;
  part.format.dataSize = frames * d.fmt.blockAlign;
  part.format.dataPresent = part.format.dataSize;
  part.metadata = EditedMetadata(source, first, SegmentIxml, &first);
  for (const CuePoint& cue : source.cues) {
    // The end is exclusive, so a cue right on a cut goes to the later part alone, at frame 0.
    if (cue.frame >= first && cue.frame < first + frames) {
      part.cueFrames.push_back(cue.frame - first);
      part.cueLabels.push_back(cue.label);
    }
  }
  // The part's data should begin where its first frame lies in the input, modulo kDataAlignment.
  int64_t offset = d.dataOffset + static_cast<int64_t>(first * d.fmt.blockAlign);
  part.dataOffsetWanted = static_cast<int32_t>(offset % kDataAlignment);
  ChooseLayout(&part);
  return part;
}

bool SafeInName(unsigned char c) {
  // Bytes from 0x80 up pass, so UTF-8 names stay whole.
  return c >= 0x20 && c != 0x7F &&
         std::string("/\\:*?\"<>|").find(static_cast<char>(c)) == std::string::npos;
}

}  // namespace

OutputHeader PartHeader(const SplitPart& part) {
  HeaderExtras extras;
  extras.beforeData = part.metadata;
  extras.afterData = part.cueLabels.empty() ? 0 : CueChunksSize(part.cueLabels);
  extras.dataOffsetWanted = part.dataOffsetWanted;
  return BuildOutputHeader(part.format, part.format.dataSize, part.layout, extras);
}

uint64_t PartFileSize(const SplitPart& part) {
  OutputHeader header = PartHeader(part);
  return header.bytes.size() + part.format.dataSize + DataPadding(header, part.format.dataSize) +
         header.afterData;
}

int64_t PartInputOffset(const SplitPlan& plan, const SplitPart& part) {
  const WavDescription& d = plan.source.description;
  return d.dataOffset + static_cast<int64_t>(part.firstFrame * d.fmt.blockAlign);
}

uint64_t SourceFrames(const SplitSource& source) {
  return FrameCount(source.description, source.description.dataSize);
}

void PlanChannelSplit(const SplitSource& source, const std::vector<ChannelGroup>& groups,
                      SplitPlan* plan) {
  plan->source = source;
  plan->byChannels = true;
  plan->parts.clear();
  const std::string family = FamilyOf(source);
  const std::vector<std::string> names =
      IxmlTrackNames(IxmlText(source), source.description.fmt.channels);
  for (size_t i = 0; i < groups.size(); ++i) {
    const ChannelGroup& group = groups[i];
    SplitPart part;
    part.frames = SourceFrames(source);
    part.firstChannel = group.first;
    // names[c] is read unchecked, so the groups must lie within the input's channels. A track
    // without a name adds no plus sign: Boom, none and Lav give Boom+Lav.
    for (uint16_t c = group.first; c < group.first + group.count; ++c) {
      if (!names[c].empty()) {
        part.trackName += (part.trackName.empty() ? "" : "+") + names[c];
      }
    }
    part.hasTimeReference = source.facts.hasTimeReference;
    part.timeReference = source.facts.timeReference;
    part.format = GroupFormat(source.description, group);
    ChannelEdit edit{group, family, static_cast<uint32_t>(groups.size()),
                     static_cast<uint32_t>(i + 1)};
    // The shift is 0 because every part begins at the input's first frame.
    part.metadata = EditedMetadata(source, 0, ChannelIxml, &edit);
    for (const CuePoint& cue : source.cues) {
      part.cueFrames.push_back(cue.frame);
      part.cueLabels.push_back(cue.label);
    }
    ChooseLayout(&part);
    plan->parts.push_back(part);
  }
}

void PlanSegmentSplit(const SplitSource& source, const std::vector<uint64_t>& cuts,
                      SplitPlan* plan) {
  plan->source = source;
  plan->byChannels = false;
  plan->parts.clear();
  uint64_t start = 0;
  // The total closes the last part: cuts 100 and 250 in 400 frames give parts of 100, 150 and 150
  // frames. Cuts must rise and stay within the total, or the unsigned end - start wraps.
  std::vector<uint64_t> ends = cuts;
  ends.push_back(SourceFrames(source));
  for (uint64_t end : ends) {
    plan->parts.push_back(SegmentPart(source, start, end - start));
    start = end;
  }
}

bool CutsUnderSize(const SplitSource& source, uint64_t maxSize, std::vector<uint64_t>* cuts) {
  const uint64_t total = SourceFrames(source);
  cuts->clear();
  for (uint64_t start = 0; start < total;) {
    uint64_t low = 0;                   // fits (0 frames stands for none)
    uint64_t high = total - start + 1;  // does not fit, or past the end
    // Bisects because the header changes with the part's cues and container, so no plain division
    // gives the count. With 10 frames left and room for 7, it tries 5, 8, 6 and 7.
    while (high - low > 1) {
      uint64_t middle = low + (high - low) / 2;
      if (PartFileSize(SegmentPart(source, start, middle)) < maxSize) {
        low = middle;
      } else {
        high = middle;
      }
    }
    // Not even one frame fits; cuts may already hold earlier positions, which are no full answer.
    if (low == 0) {
      return false;
    }
    start += low;
    // The end itself is no cut, since PlanSegmentSplit adds it.
    if (start < total) {
      cuts->push_back(start);
    }
  }
  return true;
}

std::string PartName(const std::string& pattern, const std::string& stem, size_t n, size_t count,
                     const std::string& track) {
  std::string number = std::to_string(n);
  // Zeros pad to the width of count, so 3 of 12 gives 03; std::min keeps the unsigned difference
  // from wrapping when n is the longer.
  number.insert(
      0, std::to_string(count).size() - std::min(number.size(), std::to_string(count).size()), '0');
  std::string safe;
  for (unsigned char c : track) {
    safe += SafeInName(c) ? static_cast<char>(c) : '_';
  }
  std::string name;
  for (size_t at = 0; at < pattern.size();) {
    // One pass from left to right: inserted text is not searched again, so a track named {n} stays
    // as it is, and so do unknown braces in the pattern.
    if (pattern.compare(at, 6, "{name}") == 0) {
      name += stem;
      at += 6;
    } else if (pattern.compare(at, 3, "{n}") == 0) {
      name += number;
      at += 3;
    } else if (pattern.compare(at, 7, "{track}") == 0) {
      name += safe;
      at += 7;
    } else {
      name += pattern[at++];
    }
  }
  return name;
}

}  // namespace vorlandix
