/*
 * Runs a program on the process's standard streams and settles its exit status. The stream buffers
 * keep the failures they meet, and these are looked at only after the program has returned and its
 * output is flushed, so that a write failing at the last moment still counts.
 */
#include "console/program_main.h"

#include <istream>
#include <ostream>
#include <string>

#include "console/text_input.h"
#include "console/closing_pause.h"
#include "console/console_lines.h"
#include "platform/interrupts.h"
#include "platform/standard_streams.h"

namespace plaxit {

namespace {

// The status of a filter that ends on a pipe whose reader has gone without
// being ended by SIGPIPE, as a shell reports a process that SIGPIPE ended.
constexpr int kBrokenPipeStatus = 128 + 13;

}  // namespace

// runProgram() reads the role again after the program returns, so a call made during the run also
// changes how a broken pipe ends it.
void workIsAFile(ProgramStreams& streams) {
  streams.role = OutputRole::kWorkIsAFile;
  keepRunningOnBrokenPipe();
}

int runProgram(std::string_view name, const Program& program, OutputRole role,
               int failure_status, int argc, char** argv) {
  // Each object here uses the ones before it, so they must be declared in this order and are
  // destroyed in reverse.
  StandardReader input;
  InputDecoder decoded(&input);
  std::istream in(&decoded);
  StandardWriter output(StandardStream::kOutput);
  StandardWriter errors(StandardStream::kError);
  std::ostream out(&output);
  std::ostream err(&errors);
  ProgramStreams streams{in, out, err, output.terminal(), errors.terminal()};
  if (role == OutputRole::kWorkIsAFile) workIsAFile(streams);

  int status = program(commandLineArguments(argc, argv), streams);
  pauseBeforeClosing(consoleFacts(), out);
  out.flush();

  if (input.error().kind != ErrorKind::kNone) {
    writeTextLine(err, errors.terminal(),
                  std::string(name) + ": cannot read standard input: " + input.error().reason);
    // The status is only ever raised: with a failure status of 2, a 1 becomes 2 and a 3 stays.
    if (status == 0 || status < failure_status) status = failure_status;
  }
  const SystemError& failure = output.error();
  if (failure.kind == ErrorKind::kBrokenPipe && streams.role == OutputRole::kWorkIsTheOutput)
    return kBrokenPipeStatus;
  if (failure.kind != ErrorKind::kNone) {
    writeTextLine(err, errors.terminal(),
                  std::string(name) + ": cannot write to standard output: " + failure.reason);
    if (status == 0 || status < failure_status) status = failure_status;
  }
  err.flush();
  // With standard error failing, no message can tell of it, so the status alone does; one that
  // already reports a failure is kept.
  if (errors.error().kind != ErrorKind::kNone && status == 0) status = failure_status;
  return status;
}

}  // namespace plaxit
