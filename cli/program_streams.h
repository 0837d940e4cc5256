// The console streams a program runs with. Each entry point binds them to
// the process's standard streams; the tests bind them to strings.
#ifndef PLAXIT_CLI_PROGRAM_STREAMS_H_
#define PLAXIT_CLI_PROGRAM_STREAMS_H_

#include <cstddef>
#include <filesystem>
#include <istream>
#include <ostream>

#include "platform/standard_streams.h"

namespace plaxit {

// What a program's standard output is to it.
enum class OutputRole {
  // Its work is standard output itself (plaxit-list, plaxit-map -o -): on
  // a pipe whose reader has gone it ends quietly, as filters do (by
  // SIGPIPE, or with status 141 where SIGPIPE was ignored when it
  // started); any other write failure (a full disk) ends it with a message
  // and its failure status.
  kWorkIsTheOutput,
  // Its work is a file it writes (plaxit, plaxit-set, plaxit-map with a
  // file): standard output only tells the user about it, and a closed or
  // full standard output must not cost the file. A write to a pipe whose
  // reader has gone fails instead of ending the process, the program
  // finishes its work and its save, and the run ends with a message and
  // its failure status.
  kWorkIsAFile,
};

struct ProgramStreams {
  std::istream& in;
  std::ostream& out;
  std::ostream& err;
  // What shows each output stream (see console/terminal_text.h).
  TerminalKind out_kind = TerminalKind::kNone;
  TerminalKind err_kind = TerminalKind::kNone;
  // Set by the entry point's frame from the call (see runProgram()).
  OutputRole role = OutputRole::kWorkIsTheOutput;
  // The failure of a read of standard input, where the entry point keeps
  // one (kind kNone while none has), so that a program that reads all of
  // its input before it acts can tell input that broke off from its end.
  const SystemError* in_error = nullptr;
  // The width of the terminal that shows standard output, in columns; 0
  // when standard output is no terminal (then tables keep every column).
  std::size_t out_columns = 0;
  // The output file the program put in place, once it has (see
  // reportSave()): from then on an interruption ends nothing, and the
  // entry point's frame names the file when it tells one that came.
  std::filesystem::path saved_output{};
};

}  // namespace plaxit

#endif  // PLAXIT_CLI_PROGRAM_STREAMS_H_
