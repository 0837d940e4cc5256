// Applying a spreadsheet: a CSV in plaxit-list's format, as a spreadsheet
// saved it back, read into the edits that plaxit-set makes.
//
// Columns go by their header names (the keys of kColumns), in any order;
// "number" is required, and any of x y z rx ry rz room may be there. A
// cell of those counts as a change only when it differs from the level as
// loaded: neither the very text plaxit-list writes for the stored value,
// nor a number equal to it (a spreadsheet writes 1500000 for 1.5e+06). The
// other columns only check that the row still describes the level: a row
// whose fingerprint, offset, tag or label (where the CSV has them) differs
// from the record with its number is refused, so a CSV of another level,
// or one exported before later edits, never undoes them. With ";" as the
// separator, a decimal comma is read as the decimal mark.
#ifndef PLAXIT_EDITS_CSV_EDITS_H_
#define PLAXIT_EDITS_CSV_EDITS_H_

#include <string>
#include <string_view>
#include <vector>

#include "edits/record_edit.h"
#include "level/record_scan.h"

namespace plaxit {

// Appends to `*edits`, in the order of the rows, one edit for every changed
// cell of `csv`, for `records` (every record of the level as loaded, in
// walk order). Returns false and sets `*err` to a message that names the
// line (and the column) at the first row that cannot be used; `*edits` is
// then incomplete.
bool editsFromCsv(std::string_view csv, const std::vector<FoundRecord>& records,
                  std::vector<RecordEdit>* edits, std::string* err);

}  // namespace plaxit

#endif  // PLAXIT_EDITS_CSV_EDITS_H_
