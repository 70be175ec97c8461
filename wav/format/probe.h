#pragma once
// The dialog's probe: whether a file is a PCM WAV file the dialog can join and, if so, where its
// sample data lie and what their format is. It applies the dialog's rule to the chunk walk's
// description (wav_description.h), the program's one reader of WAV headers, and so reads the
// RIFF header and the chunk headers, never the samples.
#include "support/io/byte_source.h"
#include "wav/format/wav_description.h"
#include "wav/format/wav_info.h"

namespace vorlandix {

// The dialog's rule on the chunk walk's description: a RIFF file whose first fmt chunk is PCM
// and whose data chunk follows it, with its data size taken as stored (0, all ones, or more than
// the file holds alike) and its data starting where a 32-bit position reaches. The rule asks
// nothing of the other format fields.
bool DialogAccepts(const WavDescription& d);

// Returns 1 and fills every field of *info when the file is usable; returns 0 and leaves *info
// exactly as it was otherwise. The file is opened read-only and always closed again.
int ProbeWav(const char* path, WavInfo* info);

// The same probe over any byte source (the fuzz target and tests feed it from memory).
int ProbeWavSource(ByteSource& source, WavInfo* info);

}  // namespace vorlandix
