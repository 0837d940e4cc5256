// Records as CSV for spreadsheets, in the columns of kColumns (RFC 4180:
// CR LF line ends on every system, fields quoted where they hold a comma, a
// semicolon, a tab, a quote, CR or LF, so that a spreadsheet that splits at
// all three separators splits nothing). Every file it writes is valid UTF-8, texts
// as escapedText() writes them, and no text of a level can act in a
// spreadsheet: a text that begins with =, +, -, @, a tab or CR (which a
// spreadsheet would run as a formula) gets a ' in front, as OWASP advises
// against CSV injection, and so does one that begins with ', so that
// reading it back strips exactly one.
#ifndef PLAXIT_RECORDS_RECORD_CSV_H_
#define PLAXIT_RECORDS_RECORD_CSV_H_

#include <ostream>
#include <string>

#include "records/record_columns.h"
#include "level/record_scan.h"
#include "platform/standard_streams.h"

namespace plaxit {

// How the CSV looks: as RFC 4180 has it (",", full stops), or as a
// spreadsheet in a decimal-comma locale opens it directly (";", decimal
// commas, and a UTF-8 byte-order mark that tells Excel the encoding).
struct CsvForm {
  char separator;
  bool decimal_comma;
};
inline constexpr CsvForm kCommaCsv{',', false};
inline constexpr CsvForm kSemicolonCsv{';', true};

// The start of the file: the header row with the keys of kColumns (and the
// byte-order mark of the semicolon form).
void writeCsvHeader(std::ostream& out, const CsvForm& form = kCommaCsv);

// One record's row. To a terminal (`kind`), texts also follow the terminal
// rule.
void writeCsvRow(std::ostream& out, const FoundRecord& found,
                 const CsvForm& form = kCommaCsv, TerminalKind kind = TerminalKind::kNone);

// The text of one cell as writeCsvRow() writes it to a file, before quoting:
// texts in UTF-8 (escapedText()) and guarded against formulas; numbers in the
// shortest form that reads back as the same float; "inside" as the holder's
// number or nothing.
std::string csvCell(const FoundRecord& found, Column column);

// A level text as a CSV cell holds it: in UTF-8, guarded against formulas.
std::string csvText(std::string_view text);

// A text cell as read back: without the one ' that csvText() may have put
// in front.
std::string_view unguardedText(std::string_view cell);

}  // namespace plaxit

#endif  // PLAXIT_RECORDS_RECORD_CSV_H_
