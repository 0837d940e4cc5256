// Applying a spreadsheet: a CSV in plaxit-list's format, as a spreadsheet
// saved it back, read into the edits that plaxit-set makes.
//
// Columns go by their header names (the keys of kColumns), in any order;
// "number" is required, and any of the others may be there, so a file of
// only number, fingerprint and the changed columns serves as well as the
// whole list. The cells read as edit_rows.h says. A whole column of number
// cells that show one count of decimals, padded with zeros somewhere, had a
// number format applied: its cells that equal the level's values rounded so
// are display rounding; so is a cell in Excel's General form. A cell in
// Windows-1252 (Excel's "CSV") is read as the letters it stands for; a
// decimal comma ("426,53595", in a ';' or TAB file, or quoted in a ','
// file) as the decimal mark.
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
                                bool as_written, EditsRead* read, std::string* err);

}  // namespace plaxit

#endif  // PLAXIT_EDITS_CSV_EDITS_H_
