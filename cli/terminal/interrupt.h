#pragma once
// What an interruption does to a join: Ctrl-C, a termination signal or a closing console ends
// the process, and before it ends, the file a join was writing under a temporary name is
// deleted, so that the output's name holds what it held before and nothing is left beside it.
namespace vorlandix::cli {

// Natively SIGINT, SIGTERM and SIGHUP end the process as the signal would (a shell sees 128 +
// the signal); on Windows Ctrl-C and Ctrl-Break end it with 130 and closing the console with
// 129. A signal the process was started to ignore stays ignored.
void HandleInterruptions();

// Whether an interruption is ending the process. On Windows its handler runs beside the join,
// whose writes then fail: the join's messages about that are not shown.
bool Interrupted();

// The process's status: an interrupted process waits here to be ended with the interruption's
// status, which an ordinary ending could otherwise overtake.
int EndStatus(int status);

}  // namespace vorlandix::cli
