#pragma once
// How info and scan show one file: a line of text, or one JSON object with the same keys for
// every file and every command.
#include <string>

#include "cli/reports/reporter.h"
#include "wav/chunks/take_facts.h"
#include "wav/format/wav_description.h"

namespace vorlandix::cli {

// "44100Hz 16Bit Stereo", "48000Hz 32Bit 6 channels extensible (24 valid bits, channel mask
// 0x3F)"; "float" follows the channels of float samples, and the container leads when it is not
// RIFF ("RF64 48000Hz 32Bit Stereo float").
std::string FormatSummary(const WavDescription& d);
// Seconds of sound in the data the file holds.
double DurationSeconds(const WavDescription& d);

// Warns where an input's data end in part of a frame: of its dataSize bytes only `whole` are
// taken, so that no later input's samples are shifted.
void NotePartialFrame(const std::string& path, const WavDescription& d, uint64_t whole,
                      Reporter& reporter);

// "\"channels\":2,\"sampleRate\":48000,\"bitsPerSample\":24": the fields every record of a
// file's samples gives, in every command.
std::string JsonSampleFields(const WavDescription& d);

// "PATH: FORMAT, N data bytes at OFFSET, F frames, S s", or "PATH: REASON".
std::string TextLine(const std::string& path, const WavDescription& d, const Reporter& reporter);
// One JSON object: path, usable, reason (English, null when usable), container, sampleFormat,
// the fmt fields, dataOffset, dataSize (as stated), dataPresent, frames, duration, and what the
// recorder says of the take (see take_report.h).
std::string JsonLine(const std::string& path, const WavDescription& d, const TakeFacts& facts);
// The same object for a name (UTF-8) that the system cannot take exactly: not usable, for that
// reason, and nothing known of the file.
std::string UnheldJsonLine(const std::string& utf8Name);

}  // namespace vorlandix::cli
