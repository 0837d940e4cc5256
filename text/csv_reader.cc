// Reads CSV text row by row; more in csv_reader.h.
#include "text/csv_reader.h"

#include <algorithm>

namespace plaxit {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool isLineEnd(char c) { return c == '\r' || c == '\n'; }

// The offset behind the line end at `at`: CR LF, LF or CR.
// REQUIRES: isLineEnd(text[at]).
std::size_t pastLineEnd(std::string_view text, std::size_t at) {
  if (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n') return at + 2;
  return at + 1;
}

// The number of line ends that start in text[begin, end): every CR, and
// every LF that does not finish a CR LF. The byte before `begin` counts
// too, so that a CR LF split across two calls counts once.
std::int64_t lineEndsIn(std::string_view text, std::size_t begin, std::size_t end) {
  std::int64_t count = 0;
  for (std::size_t i = begin; i < end; ++i) {
    if (text[i] == '\r' || (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))) ++count;
  }
  return count;
}

// The offset just behind the closing quote of the quoted field whose
// opening quote stands at `open`, or npos when none closes it.
std::size_t pastClosingQuote(std::string_view text, std::size_t open) {
  std::size_t at = open + 1;
  for (;;) {
    at = text.find('"', at);
    if (at == std::string_view::npos) return at;
    ++at;
    if (at == text.size() || text[at] != '"') return at;
    ++at;  // "" stands for one quote
  }
}

}  // namespace

CsvReader::CsvReader(std::string_view text) : text_(text) {
  if (text_.substr(0, kByteOrderMark.size()) == kByteOrderMark) at_ = kByteOrderMark.size();

  // The separator: whichever of ',' and ';' ends the header's first field.
  // A quote that opens that field hides what stands up to its closing quote.
  std::size_t at = text_.find_first_not_of("\r\n", at_);
  if (at == std::string_view::npos) return;
  if (text_[at] == '"') {
    at = pastClosingQuote(text_, at);
    if (at == std::string_view::npos) return;
  }
  at = text_.find_first_of(",;\t\r\n", at);
  if (at != std::string_view::npos && !isLineEnd(text_[at])) separator_ = text_[at];
}

bool CsvReader::fail(std::int64_t line, std::string_view what, std::string* err) {
  done_ = true;
  error_ = "line " + std::to_string(line) + ": ";
  error_ += what;
  *err = error_;
  return false;
}

bool CsvReader::next(CsvRow* row, std::string* err) {
  row->fields.clear();
  CsvRowShape shape;
  const bool read = next(
      [row](std::size_t, std::string_view text) { row->fields.emplace_back(text); }, &shape,
      err);
  row->line = shape.line;
  return read;
}

bool CsvReader::next(const CsvFieldSink& sink, CsvRowShape* shape, std::string* err) {
  if (done_) {
    *err = error_;
    return false;
  }
  const std::size_t size = text_.size();
  while (at_ < size && isLineEnd(text_[at_])) {  // empty lines
    at_ = pastLineEnd(text_, at_);
    ++line_;
  }
  if (at_ == size) {
    done_ = true;
    err->clear();
    return false;
  }

  *shape = CsvRowShape();
  shape->line = line_;
  const char field_ends[] = {separator_, '\r', '\n'};
  for (;;) {
    const std::size_t index = shape->cells++;
    std::string_view field;
    if (at_ < size && text_[at_] == '"') {
      const std::size_t close = pastClosingQuote(text_, at_);
      if (close == std::string_view::npos)  // named by the line where it opens
        return fail(line_, "a quoted field has no closing quote", err);
      // The text between the quotes, each "" as one quote.
      field = text_.substr(at_ + 1, close - at_ - 2);
      if (field.find('"') != std::string_view::npos) {
        unquoted_.clear();
        for (std::size_t at = at_ + 1; at < close;) {
          const std::size_t quote = text_.find('"', at);
          unquoted_.append(text_, at, quote - at + 1);
          at = quote + 2;
        }
        unquoted_.pop_back();  // the closing quote
        field = unquoted_;
      }
      line_ += lineEndsIn(text_, at_ + 1, close - 1);
      at_ = close;
      if (at_ < size && text_[at_] != separator_ && !isLineEnd(text_[at_])) {
        return fail(line_,
                    "field " + std::to_string(shape->cells) +
                        " has text after its closing quote (a quote inside a"
                        " quoted field is written twice: \"\")",
                    err);
      }
    } else {
      const std::size_t end =
          std::min(text_.find_first_of(std::string_view(field_ends, 3), at_), size);
      field = text_.substr(at_, end - at_);
      at_ = end;
    }
    if (!field.empty()) shape->cells_with_text = shape->cells;
    sink(index, field);

    if (at_ == size) return true;
    if (text_[at_] == separator_) {
      ++at_;
      continue;
    }
    at_ = pastLineEnd(text_, at_);
    ++line_;
    return true;
  }
}

}  // namespace plaxit
