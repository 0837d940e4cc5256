// The buffering of StandardWriter, the same on every system; each half of
// the platform unit gives writeToSystem(), writeText() and the constructor.
#include "platform/standard_streams.h"

namespace plaxit {

namespace {

// Beyond this many bytes the writer writes without waiting for a flush.
constexpr std::size_t kBufferLimit = std::size_t{64} << 10;

}  // namespace

StandardWriter::~StandardWriter() { flushBuffer(); }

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
  const auto size = static_cast<std::size_t>(count);
  if (buffer_.size() + size < kBufferLimit) {
    buffer_.append(bytes, size);
  } else {
    // A long piece (a level text of megabytes) goes out without a copy.
    flushBuffer();
    writeToSystem(bytes, size);
  }
  return error_.kind == ErrorKind::kNone ? count : 0;
}

int StandardWriter::sync() { return flushBuffer() ? 0 : -1; }

void writeText(std::ostream& stream, std::string_view text) {
  if (auto* writer = dynamic_cast<StandardWriter*>(stream.rdbuf()))
    writer->writeText(text);
  else
    stream << text;
}

}  // namespace plaxit
