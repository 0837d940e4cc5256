// What every entry point does around its program: binds the process's
// standard streams, runs the program, and ends the run the way a careful
// console tool ends it.
#ifndef PLAXIT_CONSOLE_PROGRAM_MAIN_H_
#define PLAXIT_CONSOLE_PROGRAM_MAIN_H_

#include <filesystem>
#include <functional>
#include <string_view>
#include <vector>

#include "console/program_streams.h"

namespace plaxit {

using Program = std::function<int(const std::vector<std::filesystem::path>&, ProgramStreams&)>;

// What a program's standard output is to it.
enum class OutputRole {
  // Its work is a file it writes (plaxit, plaxit-set): standard output only
  // tells the user about it, and a closed or full standard output must not
  // cost the file. A write to a pipe whose reader has gone fails instead of
  // ending the process, the program finishes its work and its save, and
  // the run ends with a message and `failure_status`.
  kWorkIsAFile,
  // Its work is standard output itself (plaxit-list): on a pipe whose
  // reader has gone it ends quietly, as filters do (by SIGPIPE, or with
  // status 141 where SIGPIPE was ignored when it started); any other write
  // failure (a full disk) ends it with a message and `failure_status`.
  kWorkIsTheOutput,
};

// Runs `program` on the command line and the standard streams (standard
// input decoded as AnswersDecoder decodes it). When writing to standard
// output or standard error failed, the status is `failure_status` (unless
// the program's own was worse) and a line on standard error says why; ends
// with the closing pause that keeps a console window of its own open.
// Returns the exit status.
int runProgram(std::string_view name, const Program& program, OutputRole role,
               int failure_status, int argc, char** argv);

}  // namespace plaxit

#endif  // PLAXIT_CONSOLE_PROGRAM_MAIN_H_
