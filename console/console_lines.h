// Writing lines and prompts to the console. Every line is flushed as soon as
// it is complete, and every prompt before an answer is read, so the user
// (or a program driving plaxit through a pipe) sees each as it comes.
#ifndef PLAXIT_CONSOLE_CONSOLE_LINES_H_
#define PLAXIT_CONSOLE_CONSOLE_LINES_H_

#include <initializer_list>
#include <ostream>
#include <string_view>

namespace plaxit {

// Writes the parts as one line, a line break behind them, and flushes.
inline void writeLine(std::ostream& out,
                      std::initializer_list<std::string_view> parts) {
  for (std::string_view part : parts) out << part;
  out << '\n' << std::flush;
}

// Writes `prompt` with no line break and flushes.
inline void writePrompt(std::ostream& out, std::string_view prompt) {
  out << prompt << std::flush;
}

}  // namespace plaxit

#endif  // PLAXIT_CONSOLE_CONSOLE_LINES_H_
