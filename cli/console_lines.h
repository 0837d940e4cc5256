// Writing lines and prompts to the console. Every line ends as the stream's
// lines end (CR LF for a standard stream on Windows, "\n" elsewhere) and is
// flushed as soon as it is complete, and every prompt before an answer is
// read, so the user (or a program driving plaxit through a pipe) sees each
// as it comes.
#ifndef PLAXIT_CLI_CONSOLE_LINES_H_
#define PLAXIT_CLI_CONSOLE_LINES_H_

#include <filesystem>
#include <initializer_list>
#include <ostream>
#include <string>
#include <string_view>

#include "text/terminal_text.h"
#include "platform/standard_streams.h"

namespace plaxit {

// Writes the parts as one line, their bytes as given, and flushes.
inline void writeLine(std::ostream& out, std::initializer_list<std::string_view> parts) {
  for (std::string_view part : parts) out << part;
  out << lineEnd(out) << std::flush;
}

// Writes `prompt` with no line break and flushes.
inline void writePrompt(std::ostream& out, std::string_view prompt) {
  out << prompt << std::flush;
}

// Writes one line of UTF-8 text that holds text from outside (a path, an
// argument, an answer, the system's reason) as it may be shown on `kind`
// (see visibleUnicode()), and flushes. On a Windows console it goes out as
// UTF-16, so every letter shows whatever the console's code page.
inline void writeTextLine(std::ostream& out, TerminalKind kind, std::string_view text) {
  writeText(out, visibleUnicode(text, kind));
  out << lineEnd(out) << std::flush;
}

// writeTextLine() of `before`, the path as its letters, and `after`.
inline void writePathLine(std::ostream& out, TerminalKind kind, std::string_view before,
                          const std::filesystem::path& path, std::string_view after) {
  std::string text(before);
  text += pathText(path);
  text += after;
  writeTextLine(out, kind, text);
}

// The line plaxit and plaxit-set show just before they save the edited
// level to `path`.
inline void writeSavingLine(std::ostream& out, TerminalKind kind,
                            const std::filesystem::path& path) {
  writePathLine(out, kind, "(over)writing output file ", path, "");
}

}  // namespace plaxit

#endif  // PLAXIT_CLI_CONSOLE_LINES_H_
