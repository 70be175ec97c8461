#pragma once
// One output of a join or a merge, from its header to its name: the new file beside the chosen
// name (or the stream it goes to), the header, the samples an engine supplies, the chunks behind
// them, the sizes rewritten to what was written, the flush, and the name; every failure and an
// interruption abandon the new file (see OutputFile). The engines supply only the samples.
//
// The steps are apart so that a caller can make several outputs complete, each written and
// flushed, and name them only once all are (Complete, then Name); RunOutput takes one output
// through every step.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "support/io/write_error.h"
#include "support/output/output_file.h"
#include "wav/chunks/header_writer.h"
#include "wav/engine/join_services.h"
#include "wav/engine/output_steps.h"

namespace vorlandix {

class OutputRun {
 public:
  // The output gets `header`, which states plannedData bytes of data. stream: a descriptor open
  // for writing (standard output) that takes the bytes as they are written, or -1 for a file.
  OutputRun(const OutputHeader& header, uint64_t plannedData, int stream, JoinServices& services);
  OutputRun(const OutputRun&) = delete;
  OutputRun& operator=(const OutputRun&) = delete;

  bool toStream() const { return stream_ >= 0; }
  // The output's name once asked for; empty for a stream.
  const std::string& target() const { return target_; }
  const OutputHeader& header() const { return header_; }

  // Asks the services for the output's name (a stream has none to ask). False after the
  // message.
  bool AskTarget();
  // Takes `target` as the output's name without asking.
  void UseTarget(const std::string& target) { target_ = target; }

  // Creates the new file beside the target (after the questions of CreateOutputFor; `inputs`
  // are the files the output is made of) and writes the header into it or into the stream.
  // False after the message; a file created is then abandoned.
  bool Open(const std::vector<HeldInput>& inputs);
  // Where the samples go.
  int fd() const { return out_; }
  // The new file, for a set that names several completed outputs together (see OutputSet) in
  // place of Name; null for a stream or before Open.
  OutputFile* file() { return output_.get(); }
  // All of size bytes, in writes whose count a 32-bit int holds; false (no message) on a
  // failed write, whose cause writeError() then tells.
  bool Write(const uint8_t* bytes, size_t size);
  const WriteError& writeError() const { return writeError_; }
  // After each block of samples, with the data bytes in the output so far: starts the file's
  // write-back and lets the services repaint.
  void AfterData(uint64_t dataBytes);

  // Ends the samples at dataBytes: the pad byte that odd data need before `trailing` (whole
  // chunks, counted in the header's afterData), those chunks, and, for a file, the size fields
  // rewritten where dataBytes is not the planned size, then the flush. The file then waits, open
  // and without its name (see OutputFile::Complete). False after the message; Fail then deletes
  // what is left.
  bool Complete(uint64_t dataBytes, const std::vector<uint8_t>& trailing = {});
  // Gives a completed file its name and closes it. False after the message; nothing is left of
  // the file.
  bool Name();
  // Name, then the completion message (a stream's is about no file), and the progress reset.
  bool Finish();
  // The ending of a failure whose message has been shown: the new file (created, or completed
  // and not named) is deleted, and once the output was begun the progress is reset. Always
  // false.
  bool Fail();
  // Shows message about the output and fails.
  bool Stop(JoinMessage message);
  // The same for a failure with the system's cause: a write (kHeaderWriteFailed,
  // kDataWriteFailed), or a file that could not be created or named (kOutputOpenFailed).
  bool StopFor(JoinMessage message, const WriteError& cause);

 private:
  const OutputHeader& header_;
  uint64_t plannedData_;
  int stream_;
  JoinServices& services_;
  std::string target_;
  std::unique_ptr<OutputFile> output_;
  int out_ = -1;
  WriteError writeError_{};
  bool begun_ = false;  // the header is being written: a failure now resets the progress
};

// What an engine supplies to its output run.
class OutputBody {
 public:
  virtual ~OutputBody() = default;
  // Before the output exists, once its name is known: the inputs opened and checked, so that an
  // output that could not be completed is never created. False after the message.
  virtual bool Prepare() { return true; }
  // Every sample, through run.Write or the run's descriptor, with run.AfterData after each
  // block. False after the message.
  virtual bool WriteSamples(OutputRun& run) = 0;
  // The data bytes written.
  virtual uint64_t DataBytes() const = 0;
  // The chunks that follow the samples, for the data written; false after the message.
  virtual bool Trailing(std::vector<uint8_t>* chunks) {
    (void)chunks;
    return true;
  }
};

// One output through every step: its name asked for, the body prepared, the file created with
// its header, the samples, the trailing chunks, the sizes, the flush and the name. True exactly
// when the output is complete under its name or in its stream; every ending is reported through
// the services (only a declined overwrite ends without a message).
bool RunOutput(OutputRun& run, const std::vector<HeldInput>& inputs, OutputBody& body);

}  // namespace vorlandix
