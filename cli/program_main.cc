// What every entry point does around its program; more in program_main.h.
#include "cli/program_main.h"

#include <algorithm>
#include <istream>
#include <ostream>
#include <string>

#include "cli/closing_pause.h"
#include "cli/console_lines.h"
#include "text/text_input.h"
#include "platform/interrupts.h"
#include "platform/standard_streams.h"

namespace plaxit {

namespace {

// The status of a filter that ends on a pipe whose reader has gone without
// being ended by SIGPIPE, as a shell reports a process that SIGPIPE ended.
constexpr int kBrokenPipeStatus = 128 + 13;

}  // namespace

int runProgram(std::string_view name, const Program& program, OutputRole role,
               int failure_status, int argc, char** argv) {
  return runProgram(
      name, program, [role](const std::vector<std::filesystem::path>&) { return role; },
      failure_status, argc, argv);
}

int runProgram(std::string_view name, const Program& program, const RoleOfCall& role_of,
               int failure_status, int argc, char** argv) {
  StandardReader input;
  InputDecoder decoded(&input);
  std::istream in(&decoded);
  StandardWriter output(StandardStream::kOutput);
  StandardWriter errors(StandardStream::kError);
  std::ostream out(&output);
  std::ostream err(&errors);
  ProgramStreams streams{in, out, err, output.terminal(), errors.terminal()};
  const std::vector<std::filesystem::path> arguments = commandLineArguments(argc, argv);
  streams.role = role_of(arguments);
  // Its work is a file: a closed standard output must not cost it.
  if (streams.role == OutputRole::kWorkIsAFile) keepRunningOnBrokenPipe();
  streams.in_error = &input.error();
  if (output.terminal() != TerminalKind::kNone)
    streams.out_columns = terminalColumns(StandardStream::kOutput);

  int status = program(arguments, streams);
  out.flush();

  // Told before the closing pause, so that a console window shows them.
  auto report = [&](std::string_view what, const SystemError& failure) {
    writeTextLine(err, errors.terminal(),
                  std::string(name) + ": cannot " + std::string(what) + ": " + failure.reason);
    status = std::max(status, failure_status);
  };
  if (input.error().kind != ErrorKind::kNone) report("read standard input", input.error());
  const SystemError& failure = output.error();
  if (failure.kind == ErrorKind::kBrokenPipe && streams.role == OutputRole::kWorkIsTheOutput)
    return kBrokenPipeStatus;
  if (failure.kind != ErrorKind::kNone) report("write to standard output", failure);
  // A save that put its file in place held the interruptions back from then
  // on (see OutputFile::commit()): the run is complete, and ends as such,
  // with a line for one that came.
  const std::string interruption = takeHeldInterruption();
  if (!interruption.empty())
    writePathLine(err, errors.terminal(), std::string(name) + ": ", streams.saved_output,
                  ": was written; the interruption (" + interruption + ") came after it");
  err.flush();
  if (errors.error().kind != ErrorKind::kNone) status = std::max(status, failure_status);
  pauseBeforeClosing(consoleFacts(), out);
  return status;
}

}  // namespace plaxit
