#include "records/record_table.h"

#include <algorithm>

#include "text/number_text.h"
#include "records/record_columns.h"
#include "text/terminal_text.h"
#include "text/utf8_text.h"

namespace plaxit {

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
        const std::string_view head = text.substr(0, 4 * kTableTextWidth);
        cells.push_back(cutToWidth(visibleText(head, kind), kTableTextWidth, "..."));
        if (head.size() < text.size() && displayWidth(cells.back()) < kTableTextWidth)
          cells.back() = cutToWidth(cells.back() + "...", kTableTextWidth, "...");
        break;
      }
      case Column::kInside:
        cells.push_back(found.inside == 0 ? std::string()
                                          : "inside #" + std::to_string(found.inside));
        break;
      default:
        cells.push_back(formatNumber(numberOf(found.record, *column.field)));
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

AlignedTable::AlignedTable(std::vector<std::string> headings, std::size_t leading)
    : headings_(std::move(headings)), leading_(leading) {
  for (const std::string& heading : headings_) widths_.push_back(displayWidth(heading));
}

void AlignedTable::measure(const std::vector<std::string>& cells) {
  for (std::size_t column = 0; column < cells.size(); ++column)
    widths_[column] = std::max(widths_[column], displayWidth(cells[column]));
}

void AlignedTable::writeRow(std::ostream& out, const std::vector<std::string>& cells) const {
  std::string line;
  for (std::size_t column = 0; column < cells.size(); ++column) {
    const std::string& cell = cells[column];
    const std::string pad(widths_[column] - std::min(widths_[column], displayWidth(cell)), ' ');
    if (column > 0) line += "  ";
    const bool number = column >= leading_ && kTableColumns[column - leading_].is_number;
    line += number ? pad + cell : cell + pad;
  }
  line.erase(line.find_last_not_of(' ') + 1);
  out << line << lineEnd(out);
}

}  // namespace plaxit
