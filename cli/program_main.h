// What every entry point does around its program: binds the process's
// standard streams, runs the program, and ends the run the way a careful
// console tool ends it.
#ifndef PLAXIT_CLI_PROGRAM_MAIN_H_
#define PLAXIT_CLI_PROGRAM_MAIN_H_

#include <filesystem>
#include <functional>
#include <string_view>
#include <vector>

#include "cli/program_streams.h"

namespace plaxit {

using Program = std::function<int(const std::vector<std::filesystem::path>&, ProgramStreams&)>;
// What standard output is to a program called with these arguments.
using RoleOfCall = std::function<OutputRole(const std::vector<std::filesystem::path>&)>;

// Runs `program` on the command line and the standard streams (standard
// input decoded as InputDecoder decodes it). When writing to standard
// output or standard error failed, the status is `failure_status` (unless
// the program's own was worse) and a line on standard error says why. Once
// the program's save put its file in place (`saved_output`), no
// interruption ends the run: one that came is told in a line, "PROGRAM:
// OUTPUT: was written; the interruption (SIGINT) came after it", and the
// status is the program's own. Ends with the closing pause that keeps a
// console window of its own open. Returns the exit status.
int runProgram(std::string_view name, const Program& program, OutputRole role,
               int failure_status, int argc, char** argv);

// runProgram() for a program whose role depends on its call (plaxit-map
// writes a file or standard output): the role is `role_of` the arguments,
// set for the process (its SIGPIPE handling) before the program runs.
int runProgram(std::string_view name, const Program& program, const RoleOfCall& role_of,
               int failure_status, int argc, char** argv);

}  // namespace plaxit

#endif  // PLAXIT_CLI_PROGRAM_MAIN_H_
