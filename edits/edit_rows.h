// Rows that carry edits, whatever file they came from (a CSV saved by a
// spreadsheet, a JSON array from a script), read against the level as
// loaded into the edits that plaxit-set makes.
//
// A row names its record by number and may carry any of the columns of
// kColumns. A number or room cell is a change only when it differs from the
// level: neither the very text plaxit-list writes for the stored value, nor
// a number that reads as the same float. A number cell of a CSV that reads
// as another float but is the stored value rounded to the digits it shows
// may be a spreadsheet's display rounding or an edit: nothing tells which,
// so the reading says what such cells become (RoundedCells), and without
// that a file holding any is refused, naming them. JSON numbers are exact:
// none of them counts as rounding. A CSV's number cells are read in the
// file's decimal mark, and those that a spreadsheet of another language
// made text or misread are refused with a hint (edits/number_cells.h).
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
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "edits/number_cells.h"
#include "edits/record_edit.h"
#include "level/record_scan.h"
#include "records/fingerprints.h"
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

// What a CSV's number cells that may be display rounding become.
enum class RoundedCells {
  kRefuse,     // none may stand: the file is refused, naming them
  kAsWritten,  // edits, as typed (--as-written)
  kKeep,       // left as the level has them (--keep-rounded)
};

// The form of the file the rows come from.
enum class EditFile { kCsv, kJson };

struct EditReading {
  EditFile file = EditFile::kCsv;
  // For a CSV: what cells that may be display rounding become, and the
  // decimal mark of its numbers (edits/number_cells.h).
  RoundedCells rounded = RoundedCells::kRefuse;
  DecimalMark mark = DecimalMark::kFullStop;
};

// What a file's rows amount to.
struct EditsRead {
  std::vector<RecordEdit> edits;  // in the order of the rows
  // Lines for standard error, which -q does not hide: cells left as the
  // level has them, older fingerprints.
  std::vector<std::string> notes;
};

// Cells of one kind that the user is told of: how many, and the first few
// as messages name them.
struct CellTally {
  static constexpr std::size_t kNamed = 5;
  std::size_t count = 0;
  std::vector<std::string> named;  // "line 5, column ry: '9.03307E+11' (the level has ...)"

  void add(std::string named_cell) {
    if (named.size() < kNamed) named.push_back(std::move(named_cell));
    ++count;
  }
};

// Reads rows one at a time, then checks them together.
class EditRowReader {
 public:
  // `fingerprinted` numbers the records whose rows carry a fingerprint (as
  // a first pass over the file finds them), so that those are computed
  // together, in time in line with the level's size (records/fingerprints.h);
  // others are computed where a row asks for them.
  // REQUIRES: `records` (every record of the level as loaded, in walk
  // order, not edited since) outlives the reader.
  EditRowReader(const std::vector<FoundRecord>& records, const EditReading& reading,
                std::span<const int> fingerprinted = {})
      : records_(records),
        reading_(reading),
        fingerprints_(records, fingerprinted),
        rows_of_record_(records.size() + 1) {}

  // Reads one row; returns false and sets *err to a message naming the row
  // (and the column) when it cannot be used.
  [[nodiscard]] bool read(EditRow& row, std::string* err);

  // The edits of all rows read, and the notes. Returns false and sets *err
  // when two rows for overlapping records write one byte two ways, or when
  // cells that may be display rounding stand where the reading refuses
  // them: then *err is several lines, split at '\n', the first the reason,
  // the others the cells and the ways on.
  [[nodiscard]] bool finish(EditsRead* read, std::string* err);

 private:
  // Checks that `row` describes `found`: by its fingerprint, or without one
  // by offset, tag and label. Sets *proven when a fingerprint holds that
  // covers the label too.
  bool checkDescribes(EditRow& row, const FoundRecord& found, bool* proven, std::string* err);
  // Reads the text cells of a row that describes `found`: a room set to
  // gablegarden becomes an edit in *room; any other text that differs is
  // noted, where `proven`, or else refused (a room).
  bool readTexts(EditRow& row, const FoundRecord& found, bool proven,
                 std::vector<RecordEdit>* room, std::string* err);
  // A CSV's texts may carry the guard quote against formulas; JSON's never.
  bool guarded() const { return reading_.file == EditFile::kCsv; }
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
  FingerprintBatch fingerprints_;
  std::vector<FirstRow> rows_of_record_;  // by record number
  std::vector<RecordEdit> edits_;
  CellTally rounded_;  // cells that may be display rounding, not taken as edits
  CellTally texts_differ_;     // text cells that differ from the level
  CellTally texts_reencoded_;  // and those that differ only as an encoding makes them
  bool older_fingerprints_ = false;
};

}  // namespace plaxit

#endif  // PLAXIT_EDITS_EDIT_ROWS_H_
