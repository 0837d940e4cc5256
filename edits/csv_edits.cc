// Edits read from a CSV that plaxit-list wrote and a spreadsheet saved;
// more in csv_edits.h.
#include "edits/csv_edits.h"

#include <charconv>
#include <optional>
#include <system_error>

#include "edits/number_cells.h"
#include "records/record_columns.h"
#include "text/csv_reader.h"
#include "text/utf8_text.h"

namespace plaxit {

namespace {

constexpr std::size_t kColumnCount = std::size(kColumns);

// Where each column of kColumns stands in the CSV's rows.
struct Layout {
  std::optional<std::size_t> at[kColumnCount];
  std::size_t width = 0;  // the cells of the first line
  // The column of kColumns at each position, for the positions that hold one.
  std::vector<std::pair<std::size_t, std::size_t>> known;  // (position, column)
};

bool readLayout(CsvReader& reader, Layout* layout, std::string* err) {
  CsvRowShape shape;
  std::string twice;
  const bool read = reader.next(
      [&](std::size_t index, std::string_view name) {
        // "number, x" as typed by hand names the column x.
        while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
        while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
        const ColumnInfo* column = columnKeyed(name);
        if (column == nullptr) return;  // a column of the user's own
        const auto which = static_cast<std::size_t>(column->column);
        if (layout->at[which]) twice = column->key;
        layout->at[which] = index;
      },
      &shape, err);
  if (!read) {
    if (err->empty()) *err = "the CSV is empty";
    return false;
  }
  layout->width = shape.cells;
  const std::string line = "line " + std::to_string(shape.line) + ": ";
  if (!twice.empty()) {
    *err = line + "the column " + twice + " stands twice";
    return false;
  }
  if (!layout->at[static_cast<std::size_t>(Column::kNumber)]) {
    *err = line + "no column named number; the first line must name the columns as "
                  "plaxit-list --csv does";
    return false;
  }
  for (std::size_t column = 0; column < kColumnCount; ++column)
    if (layout->at[column]) layout->known.emplace_back(*layout->at[column], column);
  return true;
}

// What a first pass finds: the decimal mark that the file's number cells
// show, and the numbers of the rows that carry a fingerprint.
struct FirstPass {
  DecimalMark mark = DecimalMark::kFullStop;
  std::vector<int> fingerprinted;
};

FirstPass firstPass(std::string_view csv, const Layout& layout) {
  DecimalMarkCount count;
  FirstPass pass;
  CsvReader reader(csv);
  CsvRowShape shape;
  std::string err;
  // The header: the first pass wants no more of it.
  (void)reader.next([](std::size_t, std::string_view) {}, &shape, &err);
  const std::optional<std::size_t> number = layout.at[static_cast<std::size_t>(Column::kNumber)];
  const bool fingerprints = layout.at[static_cast<std::size_t>(Column::kFingerprint)].has_value();
  while (reader.next(
      [&](std::size_t index, std::string_view cell) {
        if (fingerprints && index == *number) {
          int parsed = 0;
          const auto [end, ec] = std::from_chars(cell.data(), cell.data() + cell.size(), parsed);
          if (ec == std::errc() && end == cell.data() + cell.size())
            pass.fingerprinted.push_back(parsed);
        }
        for (const auto& [position, column] : layout.known)
          if (position == index && kColumns[column].field != nullptr &&
              kColumns[column].field->kind != FieldKind::kRoom)
            count.see(cell);
      },
      &shape, &err)) {
  }
  pass.mark = count.mark(reader.separator());
  return pass;
}

}  // namespace

bool editsFromCsv(std::string_view csv, const std::vector<FoundRecord>& records,
                  RoundedCells rounded, EditsRead* read, std::string* err) {
  CsvReader reader(csv);
  Layout layout;
  if (!readLayout(reader, &layout, err)) return false;

  const FirstPass pass = firstPass(csv, layout);
  EditReading reading;
  reading.rounded = rounded;
  reading.mark = pass.mark;

  EditRowReader rows(records, reading, pass.fingerprinted);
  EditRow row;
  CsvRowShape shape;
  while (reader.next(
      [&](std::size_t index, std::string_view cell) {
        for (const auto& [position, column] : layout.known)
          if (position == index) row.cells[column] = EditCell{windows1252Text(cell), {}};
      },
      &shape, err)) {
    row.where = "line " + std::to_string(shape.line);
    // Empty cells at the end are what some spreadsheets add.
    const std::size_t cells =
        shape.cells > layout.width ? std::max(layout.width, shape.cells_with_text) : shape.cells;
    if (cells > layout.width) {
      *err = row.where + " has " + std::to_string(cells) + " cells, the header " +
             std::to_string(layout.width) +
             ": the file was probably opened with more than one separator ticked";
      return false;
    }
    if (cells < layout.width) {
      *err = row.where + ": the row has " + std::to_string(cells) +
             " cells, the first line names " + std::to_string(layout.width) + " columns";
      return false;
    }
    if (!rows.read(row, err)) return false;
    for (std::optional<EditCell>& cell : row.cells) cell.reset();
  }
  return err->empty() && rows.finish(read, err);
}

}  // namespace plaxit
