// The process's command line, standard streams and console.
//
// Standard output and standard error go through a StandardWriter: it writes
// to the system directly (no C library buffer, no text mode on Windows, so
// a level's bytes reach a file unchanged), and keeps the first failure, so
// that a program can tell a full disk from a reader that has gone, and
// report it. Standard input comes through a StandardReader, in binary mode.
#ifndef PLAXIT_PLATFORM_STANDARD_STREAMS_H_
#define PLAXIT_PLATFORM_STANDARD_STREAMS_H_

#include <cstddef>
#include <filesystem>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

#include "platform/system_error.h"

namespace plaxit {

// The arguments of the command line behind the program's name.
// On Windows they are taken from the wide command line, not from `argv`.
std::vector<std::filesystem::path> commandLineArguments(int argc, char** argv);

// A path as UTF-8 text: on POSIX its bytes as given, on Windows its UTF-16
// letters in UTF-8.
std::string pathText(const std::filesystem::path& path);

enum class StandardStream { kInput, kOutput, kError };

// What shows the bytes that go to a stream.
enum class TerminalKind {
  kNone,      // a file or a pipe: bytes are kept, not shown
  kUtf8,      // a terminal that reads UTF-8 (POSIX terminals; a Windows
              // console whose output code page is 65001)
  kCodePage,  // a Windows console in another code page, where the bytes
              // 0x80 to 0x9F are letters
};

TerminalKind terminalKind(StandardStream stream);

// The width of the terminal (or console window) that shows `stream`, in
// columns; 0 when the stream is no terminal or its width cannot be learnt.
std::size_t terminalColumns(StandardStream stream);

// Standard output or standard error, unbuffered but for what is written
// between two flushes.
class StandardWriter final : public std::streambuf {
 public:
  // REQUIRES: stream is kOutput or kError. A stream that was closed when the
  // process started counts as failed at once; its place is taken by the
  // null device, so that no file the program opens later becomes it.
  explicit StandardWriter(StandardStream stream);
  ~StandardWriter() override;

  // The first write that failed; kind kNone while none has.
  const SystemError& error() const { return error_; }
  TerminalKind terminal() const { return terminal_; }

  // Writes UTF-8 text: to a Windows console as UTF-16, so that every
  // letter shows whatever the console's code page; anywhere else its bytes.
  void writeText(std::string_view text);

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* bytes, std::streamsize count) override;
  int sync() override;

 private:
  bool flushBuffer();
  void writeToSystem(const char* bytes, std::size_t count);

  StandardStream stream_;
  TerminalKind terminal_;
  SystemError error_;
  std::string buffer_;
};

// Standard input, in binary mode: on Windows no byte ends the input early
// and CR LF reach the program as they are. A read that fails ends the input
// and is kept, so that the program can tell it from the end. Standard input
// closed when the process started reads as empty (its place is taken by
// the null device).
class StandardReader final : public std::streambuf {
 public:
  StandardReader();

  // The read that failed; kind kNone while none has.
  const SystemError& error() const { return error_; }

 protected:
  int_type underflow() override;

 private:
  char buffer_[4096];
  SystemError error_;
};

// Writes UTF-8 `text` to `stream`: through StandardWriter::writeText() when
// the stream is a StandardWriter's, as its bytes otherwise.
void writeText(std::ostream& stream, std::string_view text);

// The line end for `stream`: CR LF for a standard stream on Windows, as
// Windows programs' lines end; "\n" everywhere else, also for a string.
std::string_view lineEnd(const std::ostream& stream);

// What the platform knows about the console the process runs in.
struct ConsoleFacts {
  // How many processes share the console window; 0 without one (POSIX).
  int processes_on_console = 0;
  bool input_is_console = false;
  bool output_is_console = false;
};
ConsoleFacts consoleFacts();

// Waits until Enter is pressed on the console window, ignoring whatever was
// typed before the call (an answer's line end still waiting in a buffer
// must not close the window at once). Returns at once without a console.
void waitForEnterOnConsole();

}  // namespace plaxit

#endif  // PLAXIT_PLATFORM_STANDARD_STREAMS_H_
