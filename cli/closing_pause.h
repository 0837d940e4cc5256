// The pause at the end of a run that keeps a console window open.
//
// On Windows, a console program started from Explorer (a double-click, a
// level file dropped onto it, a shortcut) gets a console window of its own,
// which closes the moment the program ends: whatever it printed last is
// never read. Started from a console window or a script, it shares that
// window, which stays.
#ifndef PLAXIT_CLI_CLOSING_PAUSE_H_
#define PLAXIT_CLI_CLOSING_PAUSE_H_

#include <ostream>

#include "platform/standard_streams.h"

namespace plaxit {

// True when the program is alone on its console window and both its input
// and its output are that window: only then does the window close with it.
bool keepWindowOpen(const ConsoleFacts& facts);

// When keepWindowOpen(facts): prints an empty line and "Press Enter to
// close this window." on `out` and waits for Enter on the console.
void pauseBeforeClosing(const ConsoleFacts& facts, std::ostream& out);

}  // namespace plaxit

#endif  // PLAXIT_CLI_CLOSING_PAUSE_H_
