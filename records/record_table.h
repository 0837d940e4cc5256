// The table of records that plaxit-list and plaxit-set show on a console:
// one record a line, in columns aligned for reading. Its size grows in line
// with the number of records whatever their texts: a level text is cut at
// a fixed width, and the table is written a row at a time once the widths
// are known, so no caller needs to hold every row.
#ifndef PLAXIT_RECORDS_RECORD_TABLE_H_
#define PLAXIT_RECORDS_RECORD_TABLE_H_

#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "level/record_scan.h"
#include "platform/standard_streams.h"

namespace plaxit {

// The widest a level text is shown in the table, in terminal columns.
inline constexpr std::size_t kTableTextWidth = 48;

// One record's cells, in the order of kTableColumns: texts as the terminal
// rule shows them for `kind`, cut at kTableTextWidth with "..." at the end;
// numbers as plaxit shows them; "inside #N" or nothing.
std::vector<std::string> tableCells(const FoundRecord& found, TerminalKind kind);

// The headings of kTableColumns.
std::vector<std::string> tableHeadings();

// Columns aligned for reading: numbers to the right, texts to the left, two
// spaces apart, no trailing spaces; widths counted in terminal columns.
// Each row is `leading` text cells, then cells in the order of
// kTableColumns.
class AlignedTable {
 public:
  // REQUIRES: `headings` are `leading` headings and those of kTableColumns.
  AlignedTable(std::vector<std::string> headings, std::size_t leading);

  // Widens the columns to hold `cells`.
  // REQUIRES: as many cells as headings.
  void measure(const std::vector<std::string>& cells);

  // Fits the measured table into `columns` terminal columns (0 keeps every
  // column whole): the leading columns and #, tag, label, room, x, y, z
  // stay, the label and the room cut as far as kFittedTextWidth where
  // needed; the other columns follow while they fit whole, the rest is
  // left out. Call it after the last measure().
  void fitTo(std::size_t columns);
  // The headings of the columns that fitTo() left out, in table order.
  std::vector<std::string> leftOut() const;

  void writeHeadings(std::ostream& out) const { writeRow(out, headings_); }
  // REQUIRES: as many cells as headings.
  void writeRow(std::ostream& out, const std::vector<std::string>& cells) const;

 private:
  std::size_t lineWidth() const;

  std::vector<std::string> headings_;
  std::size_t leading_;
  std::vector<std::size_t> widths_;
  std::vector<bool> shown_;
};

// The narrowest a label or a room is cut to when a table must fit a
// terminal: enough to tell most apart.
inline constexpr std::size_t kFittedTextWidth = 10;

// Writes, when fitTo() left columns out, one line that names them and says
// `how` to see them ("--wide or --csv").
void writeLeftOutNote(std::ostream& out, const AlignedTable& table, std::string_view how);

}  // namespace plaxit

#endif  // PLAXIT_RECORDS_RECORD_TABLE_H_
