/*
 * Turns found records into CSV rows, with kColumns deciding the order of both header and cells. A
 * text column passes through csvText, then the terminal rule in writeCsvRow, then quoting; the
 * other columns skip the first two steps. Quoting comes last so that it sees the final characters
 * of the cell.
 */
#include "console/record_csv.h"

#include "console/number_text.h"
#include "console/terminal_text.h"
#include "console/utf8_text.h"

namespace plaxit {

namespace {

// Quoted where RFC 4180 asks for it.
std::string quotedField(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string field = "\"";
  for (char c : text) {
    if (c == '"') field += '"';
    field += c;
  }
  field += '"';
  return field;
}

bool isTextColumn(Column column) {
  return column == Column::kLabel || column == Column::kRoom || column == Column::kType ||
         column == Column::kName;
}

}  // namespace

void writeCsvHeader(std::ostream& out) {
  std::string line;
  for (const ColumnInfo& column : kColumns) {
    if (!line.empty()) line += ',';
    line += column.key;
  }
  out << line << "\r\n";
}

std::string csvText(std::string_view text) {
  std::string cell = utf8Text(text);
  // The guard looks at the first byte after conversion: =A1 becomes '=A1. csvCell sends only text
  // columns here, so a number such as -5 keeps its bare minus sign.
  if (!cell.empty() && std::string_view("=+-@\t\r").find(cell[0]) != std::string_view::npos)
    cell.insert(0, 1, '\'');
  return cell;
}

std::string csvCell(const FoundRecord& found, Column column) {
  switch (column) {
    case Column::kNumber:
      return std::to_string(found.number);
    case Column::kOffset:
      return std::to_string(found.record.offset());
    case Column::kTag:
      return std::string(found.record.tagText());
    case Column::kInside:
      return found.inside == 0 ? std::string() : std::to_string(found.inside);
    case Column::kFingerprint:
      return recordFingerprint(found);
    default:
      break;
  }
  if (isTextColumn(column)) return csvText(recordText(found, column));
  // What is left are number columns, whose info.field must not be null.
  for (const ColumnInfo& info : kColumns)
    if (info.column == column) return shortestNumber(numberOf(found.record, *info.field));
  return std::string();
}

void writeCsvRow(std::ostream& out, const FoundRecord& found, TerminalKind kind) {
  std::string line;
  for (const ColumnInfo& column : kColumns) {
    // kNumber has to be the first of kColumns: it alone gets no comma in front.
    if (column.column != Column::kNumber) line += ',';
    std::string cell = csvCell(found, column.column);
    if (isTextColumn(column.column)) cell = visibleText(cell, kind);
    line += quotedField(cell);
  }
  out << line << "\r\n";
}

}  // namespace plaxit
