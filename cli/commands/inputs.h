#pragma once
// The inputs of info, join and merge: the files named on the command line and the names in each
// --list file, in the order they were given; for join and merge each described once, through a
// descriptor kept open for the whole command.
#include <functional>
#include <string>
#include <vector>

#include "cli/commands/arguments.h"
#include "cli/reports/reporter.h"
#include "cli/terminal/system_names.h"
#include "wav/plan/join_rule.h"
#include "wav/plan/planned_input.h"

namespace vorlandix::cli {

// Returns 0, or the exit status after saying why: 1 when a list cannot be read, holds a NUL
// byte or a name the system cannot open under exactly that name; 2 (a usage error) when no
// input is named at all. Given *unheld (info), such a name is not refused: it stands among the
// names as its shown form and is listed there.
int GatherInputs(const Options& options, Reporter& reporter, std::vector<std::string>* names,
                 std::vector<UnheldName>* unheld = nullptr);

// The entry of `unheld` that stands for `name`, or null.
const UnheldName* FindUnheld(const std::vector<UnheldName>& unheld, const std::string& name);

// The descriptors the inputs were described through, kept open for the engine, so that each
// input is opened once for the whole command; as many as the system lets the process hold, the
// rest closed at once and opened again by the engine. Closed when the command ends.
class OpenInputs {
 public:
  OpenInputs();
  ~OpenInputs();
  OpenInputs(const OpenInputs&) = delete;
  OpenInputs& operator=(const OpenInputs&) = delete;

  // fd itself when it is kept, else 0 (and fd is closed).
  int Keep(int fd);
  // A kept input that the command will not use.
  void Close(int fd);

 private:
  size_t spare_;
  std::vector<int> kept_;
};

// What a command asks of its inputs: the rule that admits a file, and a check of each admitted
// input against those admitted before it, which says why it refuses one.
struct InputRules {
  const JoinRule* rule;
  std::function<bool(const PlannedInput& input, const std::vector<PlannedInput>& before)> check;
  bool hintUnfinalized = false;  // a note on --ignore-length after an unfinalized file
};

// Describes every input once, through a descriptor kept in `open`, and reads its recorder's
// facts through it (a file whose facts cannot be read goes on without them). False, after naming
// each file that cannot be used and why.
bool DescribeInputs(const std::vector<std::string>& names, const InputRules& rules,
                    Reporter& reporter, OpenInputs& open, std::vector<PlannedInput>* inputs);

}  // namespace vorlandix::cli
