/*
 * Turns the text of a position or size into an exact integer without floating point, so a cut
 * lands on the very frame named. ParseFramePosition picks the form by suffix and separators.
 * Seconds and clock times become a Decimal and meet in SecondsToFrames, while timecode is first
 * counted in its own frames and then converted by the rate's fraction. Numbers are read through
 * Whole, whose limit bounds the arithmetic that follows. An output counts only when the call
 * succeeds, since it can be written before a value is refused.
 */
#include "wav/plan/split/split_values.h"

#include <cstddef>
#include <vector>

namespace vorlandix {
namespace {

constexpr uint64_t kMaxWhole = 1000000000000ull;  // far beyond any file, far below overflow
constexpr size_t kMaxDecimals = 9;

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Digits only, and not too many of them.
bool Whole(const std::string& text, uint64_t* value) {
  // Thirteen digits, the length of kMaxWhole itself, cannot overflow 64 bits in the loop; the last
  // comparison then refuses 1000000000001 and up.
  if (text.empty() || text.size() > 13) {
    return false;
  }
  uint64_t v = 0;
  for (char c : text) {
    if (!IsDigit(c)) {
      return false;
    }
    v = v * 10 + static_cast<uint64_t>(c - '0');
  }
  *value = v;
  return v <= kMaxWhole;
}

// "90", "90.5": the whole part and the decimals as a numerator over 10^decimals.
struct Decimal {
  uint64_t whole = 0;
  uint64_t fraction = 0;
  uint64_t scale = 1;
};

// "0.050" gives fraction 50 over scale 1000, so leading zeros keep their weight. ".5" and "90."
// fail because Whole refuses empty text. `d` must arrive with its defaults, as scale is multiplied
// up from 1.
bool ParseDecimal(const std::string& text, Decimal* d) {
  size_t point = text.find('.');
  if (!Whole(text.substr(0, point), &d->whole)) {
    return false;
  }
  if (point == std::string::npos) {
    return true;
  }
  std::string decimals = text.substr(point + 1);
  if (decimals.size() > kMaxDecimals || !Whole(decimals, &d->fraction)) {
    return false;
  }
  for (size_t i = 0; i < decimals.size(); ++i) {
    d->scale *= 10;
  }
  return true;
}

// Empty fields are kept, so "1::2" yields three and Whole refuses the middle one. The result has
// at least one field, even for empty text.
std::vector<std::string> Fields(const std::string& text, char separator) {
  std::vector<std::string> fields;
  size_t start = 0;
  for (size_t at = text.find(separator); at != std::string::npos;
       at = text.find(separator, start)) {
    fields.push_back(text.substr(start, at - start));
    start = at + 1;
  }
  fields.push_back(text.substr(start));
  return fields;
}

// Seconds to frames, exactly: the fraction's frames must be whole.
TimeFault SecondsToFrames(const Decimal& seconds, uint32_t sampleRate, uint64_t* frames) {
  uint64_t fractionFrames = seconds.fraction * sampleRate;  // below 10^9 * 2^32
  // 90.5 at 48000 gives 5 * 48000 = 240000, which 10 divides into 24000 frames, 4344000 in all;
  // 0.00001 leaves a remainder and is refused, not rounded.
  if (fractionFrames % seconds.scale != 0) {
    return TimeFault::kInsideFrame;
  }
  if (sampleRate != 0 && seconds.whole > (UINT64_MAX - fractionFrames) / sampleRate) {
    return TimeFault::kSyntax;
  }
  *frames = seconds.whole * sampleRate + fractionFrames / seconds.scale;
  return TimeFault::kNone;
}

// Needs two or three fields. Without hours the minutes may pass 59, so "90:00" is 5400 seconds;
// only the last field may have decimals.
TimeFault ClockTime(const std::vector<std::string>& fields, uint32_t sampleRate, uint64_t* frames) {
  Decimal seconds;
  uint64_t minutes = 0;
  uint64_t hours = 0;
  const std::string& last = fields.back();
  if (!ParseDecimal(last, &seconds) || seconds.whole >= 60 ||
      !Whole(fields[fields.size() - 2], &minutes) || (fields.size() == 3 && minutes >= 60) ||
      (fields.size() == 3 && (!Whole(fields[0], &hours) || hours > 1000000))) {
    return TimeFault::kSyntax;
  }
  seconds.whole += (hours * 60 + minutes) * 60;
  return SecondsToFrames(seconds, sampleRate, frames);
}

// The timecode's frame number at the rate's nominal count (30 for 29.97), with the numbers
// that drop-frame labels skip taken out, then its start in sample frames.
TimeFault TimecodeTime(const std::string& text, uint32_t sampleRate, const TimecodeRate& rate,
                       uint64_t* frames) {
  if (rate.numerator == 0) {
    return TimeFault::kNoTimecodeRate;
  }
  size_t semicolon = text.rfind(';');
  std::string plain = text;
  // Only the last semicolon is replaced; an earlier one stays inside a field, where Whole refuses
  // it.
  if (semicolon != std::string::npos) {
    plain[semicolon] = ':';
  }
  std::vector<std::string> fields = Fields(plain, ':');
  uint64_t h = 0, m = 0, s = 0, f = 0;
  // Rounds up: 30000/1001 gives 30 and 25/1 gives 25, the count that frame labels run to.
  const uint64_t nominal = (rate.numerator + rate.denominator - 1) / rate.denominator;
  if (fields.size() != 4 || !Whole(fields[0], &h) || !Whole(fields[1], &m) ||
      !Whole(fields[2], &s) || !Whole(fields[3], &f) || m >= 60 || s >= 60 || f >= nominal ||
      h > 1000000) {
    return TimeFault::kSyntax;
  }
  uint64_t number = ((h * 60 + m) * 60 + s) * nominal + f;
  // Two labels are skipped each minute at 30, four at 60, except in every tenth minute:
  // 01:00:00;00 is 108000 - 2 * (60 - 6) = 107892.
  if (rate.dropFrame && nominal % 30 == 0) {
    uint64_t dropped = nominal / 15;
    uint64_t minutes = h * 60 + m;
    number -= dropped * (minutes - minutes / 10);
  }
  // number * sampleRate * denominator / numerator, rounded up, without overflow: whole
  // seconds' worth of frames first.
  uint64_t perSecond = rate.numerator;  // frames per denominator seconds
  // A span of `numerator` frames lasts exactly `denominator` seconds, so only the rest needs
  // rounding: frame 1 of 30000/1001 at 48000 starts at 1601.6 and becomes 1602.
  uint64_t spans = number / perSecond;
  uint64_t rest = number % perSecond;
  uint64_t restSamples = rest * sampleRate * rate.denominator;
  *frames = spans * sampleRate * rate.denominator + (restSamples + perSecond - 1) / perSecond;
  return TimeFault::kNone;
}

}  // namespace

TimeFault ParseFramePosition(const std::string& text, uint32_t sampleRate, const TimecodeRate& rate,
                             uint64_t* frames) {
  if (text.empty()) {
    return TimeFault::kSyntax;
  }
  // Tested before the other forms: "90s" is 90 sample frames, not seconds, and needs no rate.
  if (text.back() == 's') {
    return Whole(text.substr(0, text.size() - 1), frames) ? TimeFault::kNone : TimeFault::kSyntax;
  }
  if (text.find(';') != std::string::npos) {
    return TimecodeTime(text, sampleRate, rate, frames);
  }
  std::vector<std::string> fields = Fields(text, ':');
  if (fields.size() == 4) {
    return TimecodeTime(text, sampleRate, rate, frames);
  }
  if (fields.size() == 2 || fields.size() == 3) {
    return ClockTime(fields, sampleRate, frames);
  }
  Decimal seconds;
  if (fields.size() != 1 || !ParseDecimal(text, &seconds)) {
    return TimeFault::kSyntax;
  }
  return SecondsToFrames(seconds, sampleRate, frames);
}

bool ParseByteSize(const std::string& text, uint64_t* bytes) {
  size_t digits = 0;
  while (digits < text.size() && IsDigit(text[digits])) {
    ++digits;
  }
  uint64_t value = 0;
  if (!Whole(text.substr(0, digits), &value) || value == 0) {
    return false;
  }
  std::string unit = text.substr(digits);
  int shift = 0;
  if (!unit.empty()) {
    static const char kUnits[] = "KMGT";
    // Clearing bit 0x20 makes a lower-case letter upper-case; the letter's place in kUnits then
    // gives the shift, so "2G" is 2 << 30.
    char letter = static_cast<char>(unit[0] & ~0x20);
    size_t at = std::string(kUnits).find(letter);
    std::string tail = unit.substr(1);
    if (at == std::string::npos ||
        !(tail.empty() || tail == "B" || tail == "b" || tail == "iB" || tail == "ib")) {
      return false;
    }
    shift = 10 * static_cast<int>(at + 1);
  }
  // Checked before shifting, which would silently lose high bits: 16777215T still fits, 16777216T
  // does not.
  if (shift > 0 && value > (UINT64_MAX >> shift)) {
    return false;
  }
  *bytes = value << shift;
  return true;
}

}  // namespace vorlandix
