// The standard streams on POSIX systems.
#include "platform/standard_streams.h"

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

// Beyond this many bytes the writer writes without waiting for a flush.
constexpr std::size_t kBufferLimit = std::size_t{64} << 10;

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

StandardWriter::StandardWriter(StandardStream stream)
    : stream_(stream), terminal_(terminalKind(stream)) {}

StandardWriter::~StandardWriter() { flushBuffer(); }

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

bool StandardWriter::flushBuffer() {
  writeToSystem(buffer_.data(), buffer_.size());
  buffer_.clear();
  return error_.kind == ErrorKind::kNone;
}

StandardWriter::int_type StandardWriter::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  buffer_.push_back(traits_type::to_char_type(c));
  if (buffer_.size() >= kBufferLimit && !flushBuffer()) return traits_type::eof();
  return error_.kind == ErrorKind::kNone ? c : traits_type::eof();
}

std::streamsize StandardWriter::xsputn(const char* bytes, std::streamsize count) {
  buffer_.append(bytes, static_cast<std::size_t>(count));
  if (buffer_.size() >= kBufferLimit) flushBuffer();
  return error_.kind == ErrorKind::kNone ? count : 0;
}

int StandardWriter::sync() { return flushBuffer() ? 0 : -1; }

void StandardWriter::writeText(std::string_view text) {
  xsputn(text.data(), static_cast<std::streamsize>(text.size()));
}

StandardReader::StandardReader() { setg(buffer_, buffer_, buffer_); }

StandardReader::int_type StandardReader::underflow() {
  if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
  for (;;) {
    const ssize_t n = ::read(STDIN_FILENO, buffer_, sizeof buffer_);
    if (n < 0 && errno == EINTR) continue;
    // A read error ends the answers as the end of the input does.
    if (n <= 0) return traits_type::eof();
    setg(buffer_, buffer_, buffer_ + n);
    return traits_type::to_int_type(*gptr());
  }
}

void writeText(std::ostream& stream, std::string_view text) {
  if (auto* writer = dynamic_cast<StandardWriter*>(stream.rdbuf()))
    writer->writeText(text);
  else
    stream << text;
}

std::string_view lineEnd(const std::ostream&) { return "\n"; }

ConsoleFacts consoleFacts() { return ConsoleFacts{}; }

// A terminal's window belongs to the shell, which outlives the program.
void waitForEnterOnConsole() {}

}  // namespace plaxit
