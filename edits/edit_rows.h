// Rows that carry edits, whatever file they came from (a CSV saved by a
// spreadsheet, a JSON array from a script), read against the level as
// loaded into the edits that plaxit-set makes.
//
// A row names its record by number and may carry any of the columns of
// kColumns. A number or room cell is a change only when it differs from the
// level: neither the very text plaxit-list writes for the stored value, nor
// a number equal to it, nor (unless the reading is as written) the stored
// value as a spreadsheet rounds it for display (edits/display_rounding.h).
// The fingerprint is the guard that the row still describes the record:
// where it matches, the label and type cells are not compared (a
// spreadsheet may re-type them: 1e5 as 100000); a file without fingerprints
// is checked by offset, tag and label instead. Two rows for one record are
// one edit when their changes are the same (edits/duplicate_rows.h), and
// an error when they differ; two rows for records that overlap may not
// write the same byte two ways (edits/overlapping_edits.h).
#ifndef PLAXIT_EDITS_EDIT_ROWS_H_
#define PLAXIT_EDITS_EDIT_ROWS_H_

#include <cstdint>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "edits/record_edit.h"
#include "level/record_scan.h"
#include "records/record_columns.h"

namespace plaxit {

struct EditCell {
  std::string text;              // in UTF-8; for a JSON number, its shortest text
  std::optional<double> number;  // a JSON number, read as a double
};

struct EditRow {
  // How messages name the row: "line 4" (a CSV), "entry 3" (a JSON array).
  std::string where;
  std::optional<EditCell> cells[std::size(kColumns)];

  std::optional<EditCell>& cell(Column column) {
    return cells[static_cast<std::size_t>(column)];
  }
};

struct EditReading {
  // Every cell as written: no display rounding is recognised.
  bool as_written = false;
  // A cell that shows the level's value with a number format of this many
  // decimals is display rounding, one entry per column of kColumns (set by
  // the CSV reader where a whole column shows one count of decimals).
  std::optional<int> column_decimals[std::size(kColumns)];
  // Excel's General form is display rounding (a spreadsheet wrote the file).
  bool general_form = false;
};

// What a file's rows amount to.
struct EditsRead {
  std::vector<RecordEdit> edits;  // in the order of the rows
  // Lines for the user: cells left unchanged as display rounding, older
  // fingerprints.
  std::vector<std::string> notes;
};

// Reads rows one at a time, then checks them together.
class EditRowReader {
 public:
  // REQUIRES: `records` (every record of the level as loaded, in walk
  // order) outlives the reader.
  EditRowReader(const std::vector<FoundRecord>& records, const EditReading& reading)
      : records_(records), reading_(reading), rows_of_record_(records.size() + 1) {}

  // Reads one row; returns false and sets *err to a message naming the row
  // (and the column) when it cannot be used.
  [[nodiscard]] bool read(EditRow& row, std::string* err);

  // The edits of all rows read, and the notes. Returns false and sets *err
  // when two rows for overlapping records write one byte two ways.
  [[nodiscard]] bool finish(EditsRead* read, std::string* err);

 private:
  bool checkDescribes(EditRow& row, const FoundRecord& found, std::string* err);
  bool readNumber(EditRow& row, const FoundRecord& found, const ColumnInfo& column,
                  RecordEdit* edit, bool* changed, std::string* err);

  // The first row for a record, and where its edits stand in edits_.
  struct FirstRow {
    std::string where;
    std::size_t begin = 0, end = 0;
    bool seen = false;
  };

  const std::vector<FoundRecord>& records_;
  EditReading reading_;
  std::vector<FirstRow> rows_of_record_;  // by record number
  std::vector<RecordEdit> edits_;
  std::map<int, std::size_t> rounded_to_decimals_;  // cells, by decimals
  std::size_t rounded_general_ = 0;
  std::size_t rounded_inside_ = 0;
  bool older_fingerprints_ = false;
};

}  // namespace plaxit

#endif  // PLAXIT_EDITS_EDIT_ROWS_H_
