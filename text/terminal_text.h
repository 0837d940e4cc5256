// The rule for what may reach a terminal. Texts from outside (a level's
// types, rooms, labels and names; paths; answers; arguments) are untrusted:
// levels travel between players, and a text could hold escape sequences
// that move the cursor, clear the screen, retitle the window, or reorder
// what is shown. So, each stream judged on its own, what goes to a terminal
// shows such characters as "?", as `ls` shows such names; what goes to a
// file or a pipe keeps its bytes.
#ifndef PLAXIT_TEXT_TERMINAL_TEXT_H_
#define PLAXIT_TEXT_TERMINAL_TEXT_H_

#include <ostream>
#include <string>
#include <string_view>

#include "platform/standard_streams.h"

namespace plaxit {

// True for a code point that acts on a terminal when shown: a C0 control
// (U+0000 to U+001F), DEL (U+007F), a C1 control (U+0080 to U+009F), or a
// bidirectional override or isolate (U+202A to U+202E, U+2066 to U+2069),
// which reorder what is shown. Every form of a level's text for people (the
// terminal, JSON, the map) keeps these from acting by this one list.
constexpr bool isC1Control(char32_t c) { return c >= 0x80 && c <= 0x9F; }
constexpr bool actsOnTerminal(char32_t c) {
  return c < 0x20 || c == 0x7F || isC1Control(c) || (c >= 0x202A && c <= 0x202E) ||
         (c >= 0x2066 && c <= 0x2069);
}

// Returns `text` as it may go to a stream of `kind`: unchanged to a file or
// a pipe (kNone); on a terminal that reads UTF-8 (kUtf8) with "?" for every
// code point that actsOnTerminal(), as UTF-8, and for every byte 0x80 to
// 0x9F outside a valid UTF-8 sequence, which such a terminal takes as a C1
// control. On a Windows console in another code page (kCodePage) the bytes
// 0x80 to 0x9F are letters, and the C1 controls stay; the rest go.
std::string visibleText(std::string_view text, TerminalKind kind);

// Writes visibleText(text, kind) to `out` without a copy of the whole text:
// a level's text can be megabytes long.
void writeVisible(std::ostream& out, std::string_view text, TerminalKind kind);

// visibleText() for UTF-8 text that goes to a Windows console as UTF-16
// (paths, arguments, answers, the system's reasons): there its code points
// count, whatever the console's code page.
std::string visibleUnicode(std::string_view text, TerminalKind kind);

}  // namespace plaxit

#endif  // PLAXIT_TEXT_TERMINAL_TEXT_H_
