// The console streams a program runs with. Each entry point binds them to
// the process's standard streams; the tests bind them to strings.
#ifndef PLAXIT_CONSOLE_PROGRAM_STREAMS_H_
#define PLAXIT_CONSOLE_PROGRAM_STREAMS_H_

#include <istream>
#include <ostream>

#include "platform/standard_streams.h"

namespace plaxit {

struct ProgramStreams {
  std::istream& in;
  std::ostream& out;
  std::ostream& err;
  // What shows each output stream (see console/terminal_text.h).
  TerminalKind out_kind = TerminalKind::kNone;
  TerminalKind err_kind = TerminalKind::kNone;
};

}  // namespace plaxit

#endif  // PLAXIT_CONSOLE_PROGRAM_STREAMS_H_
