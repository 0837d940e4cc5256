// How the texts of a level file (types, rooms, labels, names) reach the
// console. Level files travel between players, so their texts are untrusted.
#ifndef PLAXIT_CONSOLE_LEVEL_TEXT_H_
#define PLAXIT_CONSOLE_LEVEL_TEXT_H_

#include <string>
#include <string_view>

namespace plaxit {

// Where the console's standard output goes.
enum class OutputKind { kFileOrPipe, kTerminal };

// What the process's standard output is: a terminal or a console window,
// or a file or a pipe.
OutputKind standardOutputKind();

// Returns `text` as it is to be shown: byte for byte to a file or a pipe;
// on a terminal every control character (bytes 0x01 to 0x1F and 0x7F)
// becomes "?", as `ls` shows such names, so that no text of a level can
// move the cursor, clear the screen or retitle the window.
std::string visibleText(std::string_view text, OutputKind kind);

}  // namespace plaxit

#endif  // PLAXIT_CONSOLE_LEVEL_TEXT_H_
