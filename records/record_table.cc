// The table of records that plaxit-list and plaxit-set show on a console; more
// in record_table.h.
#include "records/record_table.h"

#include <algorithm>
#include <iterator>

#include "text/number_text.h"
#include "records/record_columns.h"
#include "text/terminal_text.h"
#include "text/utf8_text.h"

namespace plaxit {

// Turns found records into rows of text cells and lines these up in columns that can be fitted to
// a console's width. tableCells() and tableHeadings() both walk kTableColumns, so a cell and its
// heading share an index, which AlignedTable shifts by its leading columns. Widths start from the
// headings, grow with measure(), and may then be cut by fitTo(), which also hides columns;
// writeRow() and leftOut() go by the resulting widths_ and shown_. So measuring comes first, then
// fitting, then writing.
std::vector<std::string> tableCells(const FoundRecord& found, TerminalKind kind) {
  std::vector<std::string> cells;
  cells.reserve(kTableColumns.size());
  for (const ColumnInfo& column : kTableColumns) {
    switch (column.column) {
      case Column::kNumber:
        cells.push_back(std::to_string(found.number));
        break;
      case Column::kOffset:
        cells.push_back(std::to_string(found.record.offset()));
        break;
      case Column::kTag:
        cells.emplace_back(found.record.tagText());
        break;
      case Column::kLabel:
      case Column::kRoom:
      case Column::kType:
      case Column::kName: {
        // Cut before the terminal rule, so that a cut never costs more
        // than the width however long the text.
        const std::string_view text = recordText(found, column.column);
        // A UTF-8 character takes at most four bytes, so these 4 * 48 = 192 bytes hold at least 48
        // characters of a longer text.
        const std::string_view head = text.substr(0, 4 * kTableTextWidth);
        cells.push_back(cutToWidth(visibleText(head, kind), kTableTextWidth, "..."));
        // Characters that take no column can leave the head of a longer text narrower than 48;
        // without the dots it would pass for the whole text.
        if (head.size() < text.size() && displayWidth(cells.back()) < kTableTextWidth)
          cells.back() = cutToWidth(cells.back() + "...", kTableTextWidth, "...");
        break;
      }
      case Column::kInside:
        // An empty cell is still pushed, since a missing one would shift the later cells under the
        // wrong headings.
        cells.push_back(found.inside == 0 ? std::string()
                                          : "inside #" + std::to_string(found.inside));
        break;
      case Column::kX:
      case Column::kY:
      case Column::kZ:
      case Column::kRx:
      case Column::kRy:
      case Column::kRz:
        cells.push_back(formatNumber(numberOf(found.record, *column.field)));
        break;
      case Column::kFingerprint:
        // Not in the table (kTableColumns).
        break;
    }
  }
  return cells;
}

std::vector<std::string> tableHeadings() {
  std::vector<std::string> headings;
  for (const ColumnInfo& column : kTableColumns) headings.emplace_back(column.heading);
  return headings;
}

// shown_ takes its size from the member headings_, which is declared and so filled first; the
// parameter has been moved from by then.
AlignedTable::AlignedTable(std::vector<std::string> headings, std::size_t leading)
    : headings_(std::move(headings)), leading_(leading), shown_(headings_.size(), true) {
  for (const std::string& heading : headings_) widths_.push_back(displayWidth(heading));
}

// Widths only grow here, so a call after fitTo() could widen a column again that was cut to fit.
void AlignedTable::measure(const std::vector<std::string>& cells) {
  for (std::size_t column = 0; column < cells.size(); ++column)
    widths_[column] = std::max(widths_[column], displayWidth(cells[column]));
}

std::size_t AlignedTable::lineWidth() const {
  std::size_t width = 0, count = 0;
  for (std::size_t column = 0; column < widths_.size(); ++column) {
    if (!shown_[column]) continue;
    width += widths_[column];
    ++count;
  }
  // Widths 5, 4 and 6 give 15 + 2 * 2 = 19. With no column shown, count - 1 would wrap around.
  return width + (count == 0 ? 0 : 2 * (count - 1));
}

namespace {

// The columns a fitted table keeps, in the order they matter.
constexpr Column kKeptColumns[] = {Column::kNumber, Column::kTag, Column::kLabel, Column::kRoom,
                                   Column::kX,      Column::kY,   Column::kZ};

bool isKept(Column column) {
  return std::find(std::begin(kKeptColumns), std::end(kKeptColumns), column) !=
         std::end(kKeptColumns);
}

}  // namespace

void AlignedTable::fitTo(std::size_t columns) {
  if (columns == 0) return;
  std::vector<std::size_t> cuttable;  // the label's and the room's places
  for (std::size_t i = 0; i < kTableColumns.size(); ++i) {
    const Column column = kTableColumns[i].column;
    shown_[leading_ + i] = isKept(column);
    if (column == Column::kLabel || column == Column::kRoom) cuttable.push_back(leading_ + i);
  }
  // Cut the wider of the label and the room, a column at a time.
  while (lineWidth() > columns) {
    std::size_t* widest = nullptr;
    for (std::size_t place : cuttable) {
      // No column is cut below its heading's width. Widths 30 and 20 that must lose 14 become 20
      // and 20, then 18 and 18.
      const std::size_t floor = std::max(kFittedTextWidth, displayWidth(headings_[place]));
      if (widths_[place] > floor && (widest == nullptr || widths_[place] > *widest))
        widest = &widths_[place];
    }
    if (widest == nullptr) break;  // as narrow as it goes
    --*widest;
  }
  // Then the others in table order, each while it fits whole.
  for (std::size_t place = leading_; place < shown_.size(); ++place) {
    if (shown_[place]) continue;
    shown_[place] = true;
    // A column too wide is hidden again, but a narrower one after it may still fit. After a cut
    // that ends exactly at `columns`, none does, as each adds two spaces at least.
    if (lineWidth() > columns) shown_[place] = false;
  }
}

std::vector<std::string> AlignedTable::leftOut() const {
  std::vector<std::string> left;
  for (std::size_t column = 0; column < headings_.size(); ++column)
    if (!shown_[column]) left.push_back(headings_[column]);
  return left;
}

void AlignedTable::writeRow(std::ostream& out, const std::vector<std::string>& cells) const {
  std::string line;
  bool first = true;
  for (std::size_t column = 0; column < cells.size(); ++column) {
    if (!shown_[column]) continue;
    const std::size_t width = widths_[column];
    const std::string cell = displayWidth(cells[column]) > width
                                 ? cutToWidth(cells[column], width, "...")
                                 : cells[column];
    // The min() keeps the unsigned difference from wrapping if a cell is wider than its column.
    const std::string pad(width - std::min(width, displayWidth(cell)), ' ');
    if (!first) line += "  ";
    first = false;
    // Leading cells have no entry in kTableColumns, so they are ruled out before the index is
    // formed.
    const bool number = column >= leading_ && kTableColumns[column - leading_].is_number;
    line += number ? pad + cell : cell + pad;
  }
  // In a line of spaces alone the search gives npos, and npos + 1 is 0, so the whole line is
  // erased.
  line.erase(line.find_last_not_of(' ') + 1);
  out << line << lineEnd(out);
}

void writeLeftOutNote(std::ostream& out, const AlignedTable& table, std::string_view how) {
  const std::vector<std::string> left = table.leftOut();
  if (left.empty()) return;
  std::string note = "(left out: ";
  for (std::size_t i = 0; i < left.size(); ++i) note += (i == 0 ? "" : ", ") + left[i];
  note += "; see ";
  note += how;
  note += ")";
  out << note << lineEnd(out);
}

}  // namespace plaxit
