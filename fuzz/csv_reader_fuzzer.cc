// Reads the fuzzer's input as CSV text, row by row, and checks it against
// what must hold for any text:
//   - reading stops, each row has a field, and rows' lines grow;
//   - a byte-at-a-time model of the format, built for clarity rather than
//     speed, reads the same rows, lines and error line;
//   - text read without error, written again as RFC 4180 with the same
//     separator, reads back as the same rows on the lines it puts them.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "text/csv_reader.h"

namespace {

struct Rows {
  std::vector<plaxit::CsvRow> rows;
  std::int64_t error_line = 0;  // 0 when read without error
};

bool sameRows(const std::vector<plaxit::CsvRow>& a, const std::vector<plaxit::CsvRow>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i].line != b[i].line || a[i].fields != b[i].fields) return false;
  return true;
}

bool isLineEnd(char c) { return c == '\r' || c == '\n'; }

// Line ends that start in `text`: CR, and LF but for the LF of CR LF.
std::int64_t lineEnds(std::string_view text) {
  std::int64_t count = 0;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (text[i] == '\r' || (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))) ++count;
  return count;
}

// Reads `text` with `separator` one byte at a time.
Rows model(std::string_view text, char separator) {
  enum State { kLineStart, kFieldStart, kUnquoted, kQuoted, kQuoteInQuoted };
  Rows out;
  State state = kLineStart;
  plaxit::CsvRow row;
  std::string field;
  std::int64_t line = 1;
  std::int64_t quote_line = 0;
  std::size_t i = text.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
  auto endField = [&] {
    row.fields.push_back(field);
    field.clear();
  };
  auto endRow = [&] {
    endField();
    out.rows.push_back(row);
    row.fields.clear();
  };
  for (; i < text.size(); ++i) {
    const char c = text[i];
    const bool lf_of_crlf = c == '\n' && i > 0 && text[i - 1] == '\r';
    switch (state) {
      case kLineStart:
        if (isLineEnd(c)) break;  // an empty line, or the LF of a row's CR LF
        row.line = line;
        state = kFieldStart;
        [[fallthrough]];
      case kFieldStart:
        if (c == '"') {
          state = kQuoted;
          quote_line = line;
          break;
        }
        state = kUnquoted;
        [[fallthrough]];
      case kUnquoted:
        if (c == separator) {
          endField();
          state = kFieldStart;
        } else if (isLineEnd(c)) {
          endRow();
          state = kLineStart;
        } else {
          field += c;
        }
        break;
      case kQuoted:
        if (c == '"')
          state = kQuoteInQuoted;
        else
          field += c;
        break;
      case kQuoteInQuoted:
        if (c == '"') {
          field += c;
          state = kQuoted;
        } else if (c == separator) {
          endField();
          state = kFieldStart;
        } else if (isLineEnd(c)) {
          endRow();
          state = kLineStart;
        } else {
          out.error_line = line;
          return out;
        }
        break;
    }
    if (c == '\r' || (c == '\n' && !lf_of_crlf)) ++line;
  }
  if (state == kQuoted)
    out.error_line = quote_line;
  else if (state != kLineStart)
    endRow();
  return out;
}

// Reads all of `text`, checking what holds for every reading.
Rows readAll(std::string_view text, char* separator) {
  plaxit::CsvReader reader(text);
  *separator = reader.separator();
  if (*separator != ',' && *separator != ';' && *separator != '\t') std::abort();
  Rows out;
  plaxit::CsvRow row;
  std::string err = "not cleared";
  const std::int64_t lines = lineEnds(text) + 1;
  while (reader.next(&row, &err)) {
    // Each row takes at least one byte of the text.
    if (out.rows.size() >= text.size()) std::abort();
    if (row.fields.empty() || row.line > lines) std::abort();
    if (!out.rows.empty() ? row.line <= out.rows.back().line : row.line < 1) std::abort();
    out.rows.push_back(row);
  }
  if (reader.separator() != *separator) std::abort();
  if (!err.empty()) {
    if (err.rfind("line ", 0) != 0) std::abort();
    out.error_line = std::strtoll(err.c_str() + 5, nullptr, 10);
    if (out.error_line < 1 || out.error_line > lines) std::abort();
    if (!out.rows.empty() && out.error_line < out.rows.back().line) std::abort();
  }
  // The end, or the error, stays.
  const std::string first = err;
  if (reader.next(&row, &err) || err != first) std::abort();
  return out;
}

// `rows` as RFC 4180 after a byte-order mark, which the reader skips, so
// that a first field that starts with one keeps it. Fields that hold
// any separator are quoted, so that the header decides as before, and
// a row of one empty field too, which would be an empty line. Sets each
// row's line to where the text puts it.
std::string rfc4180(std::vector<plaxit::CsvRow>* rows, char separator) {
  std::string text = "\xEF\xBB\xBF";
  std::int64_t line = 1;
  for (plaxit::CsvRow& row : *rows) {
    row.line = line;
    for (std::size_t i = 0; i < row.fields.size(); ++i) {
      const std::string& field = row.fields[i];
      if (i > 0) text += separator;
      if (field.find_first_of(",;\t\"\r\n") == std::string::npos &&
          !(field.empty() && row.fields.size() == 1)) {
        text += field;
        continue;
      }
      text += '"';
      for (char c : field) {
        if (c == '"') text += '"';
        text += c;
      }
      text += '"';
      line += lineEnds(field);
    }
    text += "\r\n";
    ++line;
  }
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  char separator = 0;
  const Rows read = readAll(text, &separator);

  const Rows modelled = model(text, separator);
  if (modelled.error_line != read.error_line) std::abort();
  if (!sameRows(read.rows, modelled.rows)) std::abort();
  if (read.error_line != 0) return 0;

  std::vector<plaxit::CsvRow> rows = read.rows;
  const std::string again = rfc4180(&rows, separator);
  char separator_again = 0;
  const Rows reread = readAll(again, &separator_again);
  if (reread.error_line != 0 || separator_again != separator || !sameRows(rows, reread.rows))
    std::abort();
  return 0;
}
