// Records as CSV for spreadsheets, in the columns of kColumns (RFC 4180:
// CR LF line ends on every system, fields quoted where they hold a comma,
// a quote, CR or LF). Every file it writes is valid UTF-8, and no text of a
// level can act in a spreadsheet: a text that begins with =, +, -, @, a tab
// or CR (which a spreadsheet would run as a formula) gets a ' in front, as
// OWASP advises against CSV injection.
#ifndef PLAXIT_CONSOLE_RECORD_CSV_H_
#define PLAXIT_CONSOLE_RECORD_CSV_H_

#include <ostream>
#include <string>

#include "console/record_columns.h"
#include "level/record_scan.h"
#include "platform/standard_streams.h"

namespace plaxit {

// The header row: the keys of kColumns.
void writeCsvHeader(std::ostream& out);

// One record's row. To a terminal (`kind`), texts also follow the terminal
// rule.
void writeCsvRow(std::ostream& out, const FoundRecord& found,
                 TerminalKind kind = TerminalKind::kNone);

// The text of one cell as writeCsvRow() writes it to a file, before quoting:
// texts in UTF-8 (utf8Text()) and guarded against formulas; numbers in the
// shortest form that reads back as the same float; "inside" as the holder's
// number or nothing.
std::string csvCell(const FoundRecord& found, Column column);

// A level text as a CSV cell holds it: in UTF-8, guarded against formulas.
std::string csvText(std::string_view text);

}  // namespace plaxit

#endif  // PLAXIT_CONSOLE_RECORD_CSV_H_
