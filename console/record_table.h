// The one-line form of an object record that plaxit-list and plaxit-set
// show: as columns aligned for reading, or as CSV for spreadsheets.
#ifndef PLAXIT_CONSOLE_RECORD_TABLE_H_
#define PLAXIT_CONSOLE_RECORD_TABLE_H_

#include <ostream>
#include <string>
#include <vector>

#include "console/terminal_text.h"
#include "level/record_scan.h"

namespace plaxit {

// One record's cells, in the order of recordColumns(): number, offset, tag,
// label, room, type, name (empty for "OBJE"), x, y, z, rx, ry, rz, and
// "inside #N" (or empty). Texts are shown as visibleText() shows them for
// `out_kind`, numbers as plaxit shows them.
std::vector<std::string> recordCells(const FoundRecord& found, TerminalKind out_kind);

// The column headings of recordCells().
const std::vector<std::string>& recordColumns();

// Writes `rows` under `headings` as columns aligned for reading: numbers
// to the right, texts to the left, two spaces apart, no trailing spaces.
// Each row is `leading` text cells, then the cells of recordCells().
// REQUIRES: every row has as many cells as `headings`.
void writeAligned(std::ostream& out, const std::vector<std::string>& headings,
                  const std::vector<std::vector<std::string>>& rows,
                  std::size_t leading = 0);

// Writes the header row and one row per record as CSV (RFC 4180: CR LF
// line ends, fields quoted where they hold a comma, a quote, CR or LF).
// Texts go out byte for byte; numbers in the shortest form that reads back
// as the same float; "inside" as the holder's number.
void writeCsv(std::ostream& out, const std::vector<FoundRecord>& records,
              TerminalKind out_kind);

// True when `word` stands in the record's label, room, type
// or name (for "MODL"), ASCII letters compared without case.
bool recordMentions(const FoundRecord& found, const std::string& word);

}  // namespace plaxit

#endif  // PLAXIT_CONSOLE_RECORD_TABLE_H_
