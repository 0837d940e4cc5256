// Applying a spreadsheet: a CSV in plaxit-list's format, as a spreadsheet
// saved it back, read into the edits that plaxit-set makes.
//
// Columns go by their header names (the keys of kColumns), in any order;
// "number" is required, and any of the others may be there, so a file of
// only number, fingerprint and the changed columns serves as well as the
// whole list. The cells read as edit_rows.h says: `rounded` says what a
// number cell that may be a spreadsheet's display rounding becomes. A cell in
// Windows-1252 (Excel's "CSV") is read as the letters it stands for. The
// decimal mark is the one most number cells show (a comma in "426,53595",
// as a ';' file or a ',' file with quoted cells may hold them), read in a
// first pass (edits/number_cells.h).
//
// Memory: the text and one row's cells at a time, whatever the width of
// the rows.
#ifndef PLAXIT_EDITS_CSV_EDITS_H_
#define PLAXIT_EDITS_CSV_EDITS_H_

#include <string>
#include <string_view>
#include <vector>

#include "edits/edit_rows.h"
#include "level/record_scan.h"

namespace plaxit {

// Reads the rows of `csv` against `records` (every record of the level as
// loaded, in walk order) into *read. Returns false and sets `*err` to a
// message that names the line (and the column) at the first row that
// cannot be used; *read is then incomplete.
[[nodiscard]] bool editsFromCsv(std::string_view csv, const std::vector<FoundRecord>& records,
                                RoundedCells rounded, EditsRead* read, std::string* err);

}  // namespace plaxit

#endif  // PLAXIT_EDITS_CSV_EDITS_H_
