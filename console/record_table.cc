/*
 * Renders found records in one fixed column order, either as padded columns or as CSV, and
 * searches their texts for a word. recordCells supplies the cells that writeAligned lays out,
 * while writeCsv builds its own fields because it needs exact numbers and a bare holder number.
 * The order in recordColumns, recordCells, writeCsv and isNumberColumn has to match, so a column
 * added to one must be accounted for in all four.
 */
#include "console/record_table.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "console/number_text.h"

namespace plaxit {

namespace {

constexpr Axis kAxes[] = {Axis::kX, Axis::kY, Axis::kZ};

// Which columns of recordCells() hold numbers, aligned to the right: the
// record's number and offset, and the six numbers.
bool isNumberColumn(std::size_t column) {
  // Indexes count from 0 in recordColumns(): 7 is x and 12 is rz, while 2 to 6 and 13 (inside) are
  // texts.
  return column <= 1 || (column >= 7 && column <= 12);
}

std::string nameOf(const ObjectRecord& record) {
  // Only kModel records are asked for name(); the others give an empty cell so that the columns
  // after it keep their places.
  return record.kind() == RecordKind::kModel ? std::string(record.name())
                                             : std::string();
}

// The shortest text that reads back as exactly `value`.
std::string shortestNumber(float value) {
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, value);
  // to_chars writes no closing null, so the text ends at result.ptr; 0.1f comes out as 0.1.
  return std::string(text, result.ptr);
}

std::string csvField(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos)
    return std::string(text);
  std::string quoted = "\"";
  for (char c : text) {
    // A quote inside the text is doubled, so a"b goes out as "a""b".
    if (c == '"') quoted += '"';
    quoted += c;
  }
  quoted += '"';
  return quoted;
}

char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; }

bool mentions(std::string_view text, std::string_view word) {
  // An empty word is found at the start of a text, so it matches every text except an empty one.
  return std::search(text.begin(), text.end(), word.begin(), word.end(),
                     [](char a, char b) { return asciiLower(a) == asciiLower(b); }) !=
         text.end();
}

}  // namespace

const std::vector<std::string>& recordColumns() {
  static const std::vector<std::string> columns = {
      "#", "offset", "tag", "label", "room", "type", "name",
      "x", "y",      "z",   "rx",    "ry",   "rz",   "inside"};
  return columns;
}

std::vector<std::string> recordCells(const FoundRecord& found, TerminalKind out_kind) {
  const ObjectRecord& record = found.record;
  std::vector<std::string> cells = {
      std::to_string(found.number),
      std::to_string(record.offset()),
      std::string(record.tagText()),
      visibleText(record.label(), out_kind),
      visibleText(record.room(), out_kind),
      visibleText(record.typeText(), out_kind),
      visibleText(nameOf(record), out_kind),
  };
  for (Axis axis : kAxes) cells.push_back(formatNumber(record.position(axis)));
  for (Axis axis : kAxes) cells.push_back(formatNumber(record.rotation(axis)));
  cells.push_back(found.inside == 0 ? std::string()
                                    : "inside #" + std::to_string(found.inside));
  return cells;
}

void writeAligned(std::ostream& out, const std::vector<std::string>& headings,
                  const std::vector<std::vector<std::string>>& rows,
                  std::size_t leading) {
  std::vector<std::size_t> widths;
  for (const std::string& heading : headings) widths.push_back(heading.size());
  for (const auto& row : rows)
    for (std::size_t column = 0; column < row.size(); ++column)
      widths[column] = std::max(widths[column], row[column].size());

  auto writeRow = [&](const std::vector<std::string>& cells) {
    std::string line;
    for (std::size_t column = 0; column < cells.size(); ++column) {
      const std::string& cell = cells[column];
      // Cannot go below zero: the widths were taken over the headings and every row first.
      const std::string pad(widths[column] - cell.size(), ' ');
      if (column > 0) line += "  ";
      // Cells before `leading` are texts, and testing that first keeps the unsigned subtraction
      // from wrapping. With leading 1, column 8 is x (8 - 1 = 7) and goes to the right.
      const bool number = column >= leading && isNumberColumn(column - leading);
      line += number ? pad + cell : cell + pad;
    }
    // In a line of spaces alone find_last_not_of gives npos, and npos + 1 is 0, so the whole line
    // goes.
    line.erase(line.find_last_not_of(' ') + 1);
    out << line << lineEnd(out);
  };
  writeRow(headings);
  for (const auto& row : rows) writeRow(row);
  out << std::flush;
}

void writeCsv(std::ostream& out, const std::vector<FoundRecord>& records,
              TerminalKind out_kind) {
  auto writeRow = [&out](const std::vector<std::string>& fields) {
    for (std::size_t i = 0; i < fields.size(); ++i) {
      if (i > 0) out << ',';
      out << fields[i];
    }
    out << "\r\n";
  };
  std::vector<std::string> header = recordColumns();
  // header is a copy, so the change from # leaves the headings of the aligned table as they are.
  header.front() = "number";
  writeRow(header);
  for (const FoundRecord& found : records) {
    const ObjectRecord& record = found.record;
    std::vector<std::string> fields = {
        std::to_string(found.number),   std::to_string(record.offset()),
        std::string(record.tagText()),
        csvField(visibleText(record.label(), out_kind)),
        csvField(visibleText(record.room(), out_kind)),
        csvField(visibleText(record.typeText(), out_kind)),
        csvField(visibleText(nameOf(record), out_kind)),
    };
    for (Axis axis : kAxes) fields.push_back(shortestNumber(record.position(axis)));
    for (Axis axis : kAxes) fields.push_back(shortestNumber(record.rotation(axis)));
    fields.push_back(found.inside == 0 ? std::string() : std::to_string(found.inside));
    writeRow(fields);
  }
  out << std::flush;
}

bool recordMentions(const FoundRecord& found, const std::string& word) {
  const ObjectRecord& record = found.record;
  return mentions(record.label(), word) || mentions(record.room(), word) ||
         mentions(record.typeText(), word) ||
         (record.kind() == RecordKind::kModel && mentions(record.name(), word));
}

}  // namespace plaxit
