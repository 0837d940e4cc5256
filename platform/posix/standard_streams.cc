// The standard streams on POSIX systems.
#include "platform/standard_streams.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/posix/posix_error.h"

namespace plaxit {

namespace {

int fdOf(StandardStream stream) {
  return stream == StandardStream::kInput    ? STDIN_FILENO
         : stream == StandardStream::kOutput ? STDOUT_FILENO
                                             : STDERR_FILENO;
}

}  // namespace

std::vector<std::filesystem::path> commandLineArguments(int argc, char** argv) {
  std::vector<std::filesystem::path> arguments;
  for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
  return arguments;
}

std::string pathText(const std::filesystem::path& path) { return path.native(); }

// A terminal is taken to read UTF-8, as every current one does.
TerminalKind terminalKind(StandardStream stream) {
  return ::isatty(fdOf(stream)) == 1 ? TerminalKind::kUtf8 : TerminalKind::kNone;
}

std::size_t terminalColumns(StandardStream stream) {
  struct winsize size {};
  if (::isatty(fdOf(stream)) != 1 || ::ioctl(fdOf(stream), TIOCGWINSZ, &size) != 0) return 0;
  return size.ws_col;
}

namespace {

// True when `fd` was closed; then the null device takes its place.
bool fillWhenClosed(int fd) {
  if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) return false;
  const int null_fd = ::open("/dev/null", O_RDWR | O_CLOEXEC);
  if (null_fd >= 0 && null_fd != fd) {
    ::dup2(null_fd, fd);
    ::close(null_fd);
  }
  return true;
}

}  // namespace

StandardWriter::StandardWriter(StandardStream stream)
    : stream_(stream), terminal_(terminalKind(stream)) {
  if (fillWhenClosed(fdOf(stream))) error_ = errnoError(EBADF);
}

void StandardWriter::writeToSystem(const char* bytes, std::size_t count) {
  while (count > 0 && error_.kind == ErrorKind::kNone) {
    const ssize_t n = ::write(fdOf(stream_), bytes, count);
    if (n < 0) {
      if (errno != EINTR) error_ = errnoError(errno);
      continue;
    }
    bytes += n;
    count -= static_cast<std::size_t>(n);
  }
}

void StandardWriter::writeText(std::string_view text) {
  xsputn(text.data(), static_cast<std::streamsize>(text.size()));
}

StandardReader::StandardReader() {
  fillWhenClosed(STDIN_FILENO);
  setg(buffer_, buffer_, buffer_);
}

StandardReader::int_type StandardReader::underflow() {
  if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
  for (;;) {
    const ssize_t n = ::read(STDIN_FILENO, buffer_, sizeof buffer_);
    if (n < 0 && errno == EINTR) continue;
    // A read error ends the answers as the end of the input does, and is
    // kept to be told.
    if (n < 0) error_ = errnoError(errno);
    if (n <= 0) return traits_type::eof();
    setg(buffer_, buffer_, buffer_ + n);
    return traits_type::to_int_type(*gptr());
  }
}

std::string_view lineEnd(const std::ostream&) { return "\n"; }

ConsoleFacts consoleFacts() { return ConsoleFacts{}; }

// A terminal's window belongs to the shell, which outlives the program.
void waitForEnterOnConsole() {}

}  // namespace plaxit
