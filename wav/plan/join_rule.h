#pragma once
// Which files a join takes, how much of each, which files can share one output, and the header
// the output gets. The dialog's rule accepts what its probe accepts (PCM in RIFF, sizes as
// stored, the 44-byte header); the command line's accepts every file whose samples join byte for
// byte and heads the output with the first input's format in RIFF or RF64 (BuildOutputHeader).
#include <cstddef>
#include <cstdint>

#include "wav/chunks/header_writer.h"
#include "wav/format/wav_description.h"

namespace vorlandix {

class JoinRule {
 public:
  virtual ~JoinRule() = default;
  // Whether the file can go into a join under this rule.
  virtual bool Joins(const WavDescription& d) const = 0;
  // The fewest entries a join under this rule takes: the dialog's joins two or more; the command
  // line's also one, a copy with a fresh header (a way to finalize or convert a file).
  virtual size_t FewestEntries() const = 0;
  // The data bytes such a file contributes.
  virtual uint64_t DataSize(const WavDescription& d) const = 0;
  // Whether the file's samples can follow those of `format` in one output.
  virtual bool Matches(const WavDescription& d, const WavDescription& format) const = 0;
  // The header for dataSize bytes of data in `format`; a rule that writes only RIFF and no
  // extras ignores layout and extras.
  virtual OutputHeader Header(const WavDescription& format, uint64_t dataSize, HeaderLayout layout,
                              const HeaderExtras& extras) const = 0;
};

const JoinRule& DialogJoinRule();
// ignoreLength: unfinalized recordings give their data up to the end of the file.
const JoinRule& WideJoinRule(bool ignoreLength);

}  // namespace vorlandix
