// The standard streams and the console on Windows.
#include "platform/standard_streams.h"

#include <windows.h>
#include <shellapi.h>

#include <string_view>

#include "platform/windows/windows_text.h"

namespace plaxit {

namespace {

// Serves the standard streams through the Windows handles, looking each handle up again at every
// use. A writer settles when it is made whether it faces a console: console text then goes out as
// UTF-16 through WriteConsoleW, and everything else as plain bytes. Writer and reader keep a
// system error in error_ instead of throwing, and a writer that holds one sends no further bytes
// through writeToSystem().
HANDLE standardHandle(StandardStream stream) {
  return GetStdHandle(stream == StandardStream::kInput    ? STD_INPUT_HANDLE
                      : stream == StandardStream::kOutput ? STD_OUTPUT_HANDLE
                                                          : STD_ERROR_HANDLE);
}

bool isConsole(HANDLE handle) {
  DWORD mode = 0;
  // The call succeeds only for a console handle, so a file, a pipe or NUL gives false.
  return GetConsoleMode(handle, &mode) != 0;
}

// The largest piece one WriteFile call is given.
constexpr std::size_t kMaxPiece = std::size_t{1} << 30;

}  // namespace

// The narrow arguments are ignored, since the code page may not hold every letter of a file name;
// the wide command line does.
std::vector<std::filesystem::path> commandLineArguments(int, char**) {
  std::vector<std::filesystem::path> arguments;
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr) return arguments;
  // Starts at 1 to leave out the program's name. The paths take copies, because LocalFree below
  // releases the array and its strings as one block.
  for (int i = 1; i < count; ++i) arguments.emplace_back(std::wstring(wide[i]));
  LocalFree(wide);
  return arguments;
}

std::string pathText(const std::filesystem::path& path) { return utf8Of(path.native()); }

TerminalKind terminalKind(StandardStream stream) {
  if (!isConsole(standardHandle(stream))) return TerminalKind::kNone;
  return GetConsoleOutputCP() == CP_UTF8 ? TerminalKind::kUtf8 : TerminalKind::kCodePage;
}

std::size_t terminalColumns(StandardStream stream) {
  const HANDLE handle = standardHandle(stream);
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!isConsole(handle) || !GetConsoleScreenBufferInfo(handle, &info)) return 0;
  // Both edges are inside the window: Left 0 and Right 119 make 120 columns.
  const int columns = info.srWindow.Right - info.srWindow.Left + 1;
  return columns > 0 ? static_cast<std::size_t>(columns) : 0;
}

StandardWriter::StandardWriter(StandardStream stream)
    : stream_(stream), terminal_(terminalKind(stream)) {}

void StandardWriter::writeToSystem(const char* bytes, std::size_t count) {
  const HANDLE handle = standardHandle(stream_);
  while (count > 0 && error_.kind == ErrorKind::kNone) {
    DWORD n = 0;
    // A count above 32 bits would be cut by the cast, so 3 GiB goes out as three pieces. The loop
    // advances by n, as a call may write less than asked.
    if (!WriteFile(handle, bytes, static_cast<DWORD>(count < kMaxPiece ? count : kMaxPiece), &n,
                   nullptr)) {
      error_ = windowsError(GetLastError());
      return;
    }
    bytes += n;
    count -= n;
  }
}

void StandardWriter::writeText(std::string_view text) {
  if (terminal_ == TerminalKind::kNone) {
    xsputn(text.data(), static_cast<std::streamsize>(text.size()));
    return;
  }
  // What is waiting goes out first, so the letters stay in order.
  if (!flushBuffer()) return;
  const std::wstring wide = wideOf(text);
  DWORD written = 0;
  if (!wide.empty() && !WriteConsoleW(standardHandle(stream_), wide.data(),
                                      static_cast<DWORD>(wide.size()), &written, nullptr))
    error_ = windowsError(GetLastError());
}

// An empty get area makes the first read call underflow().
StandardReader::StandardReader() { setg(buffer_, buffer_, buffer_); }

StandardReader::int_type StandardReader::underflow() {
  if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
  DWORD n = 0;
  // The end of a pipe (ERROR_BROKEN_PIPE) ends the answers; so does a read
  // error, which is kept to be told.
  if (!ReadFile(standardHandle(StandardStream::kInput), buffer_, sizeof buffer_, &n, nullptr)) {
    if (GetLastError() != ERROR_BROKEN_PIPE && GetLastError() != ERROR_HANDLE_EOF)
      error_ = windowsError(GetLastError());
    return traits_type::eof();
  }
  // A successful read of zero bytes is the end of the input.
  if (n == 0) return traits_type::eof();
  setg(buffer_, buffer_, buffer_ + n);
  // to_int_type keeps a 0xFF byte apart from eof().
  return traits_type::to_int_type(*gptr());
}

std::string_view lineEnd(const std::ostream& stream) {
  return dynamic_cast<const StandardWriter*>(stream.rdbuf()) != nullptr ? "\r\n" : "\n";
}

ConsoleFacts consoleFacts() {
  ConsoleFacts facts;
  DWORD processes[4];
  // The return value counts every attached process even when there are more than four; the list
  // itself is not used.
  facts.processes_on_console = static_cast<int>(GetConsoleProcessList(processes, 4));
  facts.input_is_console = isConsole(standardHandle(StandardStream::kInput));
  facts.output_is_console = isConsole(standardHandle(StandardStream::kOutput));
  return facts;
}

void waitForEnterOnConsole() {
  const HANDLE input = standardHandle(StandardStream::kInput);
  if (!isConsole(input)) return;
  // Drops keys pressed earlier, so an old Enter does not end the wait.
  FlushConsoleInputBuffer(input);
  wchar_t typed[64];
  DWORD count = 0;
  // Line input: ReadConsoleW returns once Enter is pressed.
  while (ReadConsoleW(input, typed, 64, &count, nullptr) && count > 0) {
    const std::wstring_view got(typed, count);
    // A line longer than 64 units arrives in pieces; only the piece with the line break ends the
    // wait.
    if (got.find(L'\n') != std::wstring_view::npos || got.find(L'\r') != std::wstring_view::npos)
      return;
  }
}

}  // namespace plaxit
