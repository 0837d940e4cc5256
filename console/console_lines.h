// Writing lines and prompts to the console. Every line is flushed as soon as
// it is complete, and every prompt before an answer is read, so the user
// (or a program driving plaxit through a pipe) sees each as it comes.
#ifndef PLAXIT_CONSOLE_CONSOLE_LINES_H_
#define PLAXIT_CONSOLE_CONSOLE_LINES_H_

#include <filesystem>
#include <initializer_list>
#include <ostream>
#include <string_view>

#include "platform/platform.h"

namespace plaxit {

// Writes the parts as one line, a line break behind them, and flushes.
inline void writeLine(std::ostream& out,
                      std::initializer_list<std::string_view> parts) {
  for (std::string_view part : parts) out << part;
  out << '\n' << std::flush;
}

// Writes one line made of `before`, the path, and `after`, and flushes. The
// path goes out as the platform shows a path (see writePath()).
inline void writePathLine(std::ostream& out, std::string_view before,
                          const std::filesystem::path& path,
                          std::string_view after) {
  out << before;
  writePath(out, path);
  out << after << '\n' << std::flush;
}

// Writes `prompt` with no line break and flushes.
inline void writePrompt(std::ostream& out, std::string_view prompt) {
  out << prompt << std::flush;
}

}  // namespace plaxit

#endif  // PLAXIT_CONSOLE_CONSOLE_LINES_H_
