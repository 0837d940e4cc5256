// Runs a program's logic on strings instead of the process's streams.
#ifndef PLAXIT_TESTS_SUPPORT_PROGRAM_RUN_H_
#define PLAXIT_TESTS_SUPPORT_PROGRAM_RUN_H_

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "cli/program_streams.h"
#include "text/text_input.h"

namespace plaxit::testing {

struct Ran {
  int status;
  std::string out;
  std::string err;
};

// Runs `program` on `args` (those behind the program's name) with `input`
// as standard input, decoded as the entry point decodes it, and outputs
// shown as `out_kind` and `err_kind`.
template <typename Program>
Ran runWith(Program program, const std::vector<std::string>& args,
            const std::string& input = "", TerminalKind out_kind = TerminalKind::kNone,
            TerminalKind err_kind = TerminalKind::kNone) {
  std::vector<std::filesystem::path> arguments(args.begin(), args.end());
  std::istringstream source(input);
  InputDecoder decoded(source.rdbuf());
  std::istream in(&decoded);
  std::ostringstream out, err;
  ProgramStreams streams{in, out, err, out_kind, err_kind};
  const int status = program(arguments, streams);
  return {status, out.str(), err.str()};
}

}  // namespace plaxit::testing

#endif  // PLAXIT_TESTS_SUPPORT_PROGRAM_RUN_H_
