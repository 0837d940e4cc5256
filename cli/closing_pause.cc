// The pause at the end of a run that keeps a console window open; more in
// closing_pause.h.
#include "cli/closing_pause.h"

#include "cli/console_lines.h"

namespace plaxit {

bool keepWindowOpen(const ConsoleFacts& facts) {
  return facts.processes_on_console == 1 && facts.input_is_console &&
         facts.output_is_console;
}

void pauseBeforeClosing(const ConsoleFacts& facts, std::ostream& out) {
  if (!keepWindowOpen(facts)) return;
  writeLine(out, {});
  writeLine(out, {"Press Enter to close this window."});
  waitForEnterOnConsole();
}

}  // namespace plaxit
