#include "edits/csv_edits.h"

#include <charconv>
#include <optional>

#include "text/csv_reader.h"
#include "text/number_text.h"
#include "records/record_columns.h"
#include "records/record_csv.h"
#include "text/quoted_text.h"
#include "text/utf8_text.h"

namespace plaxit {

namespace {

// A cell as a message shows it: quoted, and cut, so that a huge cell does
// not flood the terminal.
std::string shown(std::string_view cell) { return inQuotes(cutToWidth(cell, 40)); }

// Where each column of kColumns stands in the CSV's rows.
struct Layout {
  std::optional<std::size_t> at[std::size(kColumns)];

  std::optional<std::size_t>& of(Column column) {
    return at[static_cast<std::size_t>(column)];
  }
};

bool readLayout(const CsvRow& header, Layout* layout, std::string* err) {
  for (std::size_t i = 0; i < header.fields.size(); ++i) {
    // "number, x" as typed by hand names the column x.
    std::string_view name = header.fields[i];
    while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    const ColumnInfo* column = columnKeyed(name);
    if (column == nullptr) continue;  // a column of the user's own
    std::optional<std::size_t>& at = layout->of(column->column);
    if (at) {
      *err = "line " + std::to_string(header.line) + ": the column " +
             std::string(column->key) + " stands twice";
      return false;
    }
    at = i;
  }
  if (!layout->of(Column::kNumber)) {
    *err = "line " + std::to_string(header.line) +
           ": no column named number; the first line must name the columns as "
           "plaxit-list --csv does";
    return false;
  }
  return true;
}

// One row at a time, against the level as loaded.
class RowReader {
 public:
  RowReader(const Layout& layout, std::size_t columns, const std::vector<FoundRecord>& records,
            char separator)
      : layout_(layout), columns_(columns), records_(records),
        decimal_comma_(separator == ';') {}

  bool read(const CsvRow& row, std::vector<RecordEdit>* edits, std::string* err);

 private:
  // A cell in UTF-8: a spreadsheet that saved the file in Windows-1252
  // ("CSV" in Excel) wrote its letters in that code page.
  std::string cell(const CsvRow& row, Column column) const {
    const std::optional<std::size_t>& at = layout_.at[static_cast<std::size_t>(column)];
    return at && *at < row.fields.size() ? windows1252Text(row.fields[*at]) : std::string();
  }
  bool present(Column column) const {
    return layout_.at[static_cast<std::size_t>(column)].has_value();
  }
  std::string where(const CsvRow& row, std::string_view column) const {
    std::string text = "line " + std::to_string(row.line);
    if (!column.empty()) text += ", column " + std::string(column);
    return text;
  }

  const Layout& layout_;
  std::size_t columns_;  // named by the first line
  const std::vector<FoundRecord>& records_;
  bool decimal_comma_;
};

bool RowReader::read(const CsvRow& row, std::vector<RecordEdit>* edits, std::string* err) {
  // A row of another width is not what the first line describes: a decimal
  // comma in a file separated by commas makes one cell two. Empty cells at
  // the end are what some spreadsheets add.
  std::size_t cells = row.fields.size();
  while (cells > columns_ && row.fields[cells - 1].empty()) --cells;
  if (cells != columns_) {
    *err = where(row, "") + ": the row has " + std::to_string(cells) +
           " cells, the first line names " + std::to_string(columns_) +
           " columns (a decimal comma in a file separated by commas makes two cells of "
           "one number)";
    return false;
  }
  const std::string number_cell = cell(row, Column::kNumber);
  int number = 0;
  const auto parsed =
      std::from_chars(number_cell.data(), number_cell.data() + number_cell.size(), number);
  if (parsed.ec != std::errc() || parsed.ptr != number_cell.data() + number_cell.size() ||
      number < 1 || static_cast<std::size_t>(number) > records_.size()) {
    *err = where(row, "number") + ": " + shown(number_cell) +
           " is no record of the level (it has " + std::to_string(records_.size()) + ")";
    return false;
  }
  const FoundRecord& found = records_[static_cast<std::size_t>(number - 1)];

  // The columns that only check that the row describes this record.
  for (Column column : {Column::kFingerprint, Column::kOffset, Column::kTag, Column::kLabel}) {
    if (!present(column)) continue;
    const std::string given = cell(row, column);
    const std::string exported = csvCell(found, column);
    if (given == exported ||
        (column == Column::kLabel && unguardedText(given) == escapedText(found.record.label())))
      continue;
    *err = where(row, "") + ": record " + std::to_string(number) +
           " of the level is not what this row describes (its " +
           std::string(kColumns[static_cast<std::size_t>(column)].key) +
           " differs): the CSV was made from another level, or before later changes of "
           "this one; list the level again and make the changes there" +
           std::string(column == Column::kLabel
                           ? " (or a spreadsheet saved it in an encoding other than UTF-8 or "
                             "Windows-1252: save it as CSV UTF-8)"
                           : "");
    return false;
  }

  for (const ColumnInfo& column : kColumns) {
    if (column.field == nullptr || !present(column.column)) continue;
    const std::string given = cell(row, column.column);
    if (given == csvCell(found, column.column)) continue;
    RecordEdit edit;
    edit.number = number;
    edit.field = column.field;
    edit.source = where(row, column.key);
    if (column.field->kind == FieldKind::kRoom) {
      if (unguardedText(given) == escapedText(found.record.room())) continue;
      if (given != kGableGarden) {
        *err = edit.source + ": " + shown(given) + ": " + std::string(kOnlyGableGarden);
        return false;
      }
      std::string reason;
      if (!checkGableGarden(number, found.record, &reason)) {
        *err = edit.source + ": " + reason;
        return false;
      }
    } else {
      std::string text(given);
      if (decimal_comma_)
        for (char& c : text)
          if (c == ',') c = '.';
      std::string reason;
      if (!parseNumber(text, &edit.value, &reason)) {
        *err = edit.source + ": " + shown(given) + ": " + reason;
        return false;
      }
      if (edit.value == numberOf(found.record, *column.field)) continue;
    }
    edits->push_back(std::move(edit));
  }
  return true;
}

}  // namespace

bool editsFromCsv(std::string_view csv, const std::vector<FoundRecord>& records,
                  std::vector<RecordEdit>* edits, std::string* err) {
  CsvReader reader(csv);
  CsvRow header;
  if (!reader.next(&header, err)) {
    if (err->empty()) *err = "the CSV is empty";
    return false;
  }
  Layout layout;
  if (!readLayout(header, &layout, err)) return false;
  RowReader rows(layout, header.fields.size(), records, reader.separator());
  CsvRow row;
  while (reader.next(&row, err))
    if (!rows.read(row, edits, err)) return false;
  return err->empty();
}

}  // namespace plaxit
