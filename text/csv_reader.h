// Reads CSV text row by row: what plaxit-list --csv writes, and what a
// spreadsheet makes of it when a user edits the file and saves it back.
//
// plaxit-list writes RFC 4180: CR LF line ends, a header row, fields
// quoted where they hold a comma, a quote, CR or LF. Excel and LibreOffice
// save it back in their own ways, so the reader also takes:
//   - a UTF-8 byte-order mark at the very start (skipped);
//   - LF or CR alone as a line end (old Mac Excel writes CR), mixed with
//     CR LF, and a last line without a line end;
//   - ';' as the separator, as spreadsheets in locales with a decimal comma
//     write it, and TAB, as Windows' "Unicode Text" writes it. The header
//     decides: the first ',', ';' or TAB in the first line that is not
//     empty, outside quotes; ',' when that line holds none.
// Completely empty lines are skipped; a line of separators (",,,") is a row
// of empty fields, and a line holding only "" is a row of one empty field.
//
// A quoted field runs from a quote at the start of the field to the next
// lone quote; inside it, "" stands for one quote, and separators, CR and LF
// are plain text (kept byte for byte, line ends not rewritten). After the
// closing quote comes a separator, a line end or the end of the text;
// anything else ("ab"c) is an error, since the field's text is then
// unclear. A quote inside a field that does not start with one (ab"c, or
// a space before the opening quote) is taken literally, as Excel and
// LibreOffice read it: both write such a field quoted, so a bare quote only
// comes from a hand edit, e.g. 12" in a label, where the meaning is plain;
// rejecting it would refuse a file that both spreadsheets open.
//
// Time grows in line with the text's size for every input. Read into a
// CsvRow, a field costs one std::string, so a row of n separators takes
// about n times sizeof(std::string) bytes; read through a sink, a row costs
// no more than its longest field.
#ifndef PLAXIT_TEXT_CSV_READER_H_
#define PLAXIT_TEXT_CSV_READER_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace plaxit {

struct CsvRow {
  std::vector<std::string> fields;  // at least one
  // The line of the file where the row starts, 1 for the first line,
  // counting every physical line (CR LF, LF or CR ends one), also the
  // empty ones and those inside quoted fields.
  std::int64_t line = 0;
};

// A row as the sink form of CsvReader::next() tells it.
struct CsvRowShape {
  std::int64_t line = 0;  // as CsvRow::line
  std::size_t cells = 0;  // at least one
  // The cells up to the last one that holds text: the row without the
  // empty cells that some spreadsheets add at its end.
  std::size_t cells_with_text = 0;
};

// Takes the fields of a row one by one: `index` from 0, `text` valid for
// the call only.
using CsvFieldSink = std::function<void(std::size_t index, std::string_view text)>;

class CsvReader {
 public:
  // Looks at the header to choose the separator.
  // REQUIRES: `text` outlives the reader.
  explicit CsvReader(std::string_view text);

  // ',', ';' or '\t'. A caller reading numbers from a ';' file should take a
  // decimal comma in them, as the spreadsheet that wrote it did.
  char separator() const { return separator_; }

  // Reads the next row, the header first, into *row. Returns false at the
  // end of the text (then *err is empty) or on an error (then *err says
  // what is wrong, beginning with "line N: "); *row is then unspecified.
  // After it has returned false once, it returns false again with the same
  // *err. REQUIRES: row and err are not null.
  [[nodiscard]] bool next(CsvRow* row, std::string* err);

  // The same, handing each field to `sink` instead of keeping it, and the
  // row's line and width to *shape. REQUIRES: shape and err are not null.
  [[nodiscard]] bool next(const CsvFieldSink& sink, CsvRowShape* shape, std::string* err);

 private:
  bool fail(std::int64_t line, std::string_view what, std::string* err);

  std::string_view text_;
  std::size_t at_ = 0;     // where the next row, or an empty line, starts
  std::int64_t line_ = 1;  // the line at at_
  char separator_ = ',';
  bool done_ = false;
  std::string error_;  // once done_, what next() reports
  std::string unquoted_;  // a quoted field's text, each "" as one quote
};

}  // namespace plaxit

#endif  // PLAXIT_TEXT_CSV_READER_H_
