// Records as CSV for spreadsheets, in the columns of kColumns; more in
// record_csv.h.
#include "records/record_csv.h"

#include <algorithm>

#include "text/number_text.h"
#include "text/terminal_text.h"
#include "text/utf8_text.h"

namespace plaxit {

namespace {

// Writes `text` as one field, without a copy of the whole text, quoted
// where it holds any separator a spreadsheet may take (LibreOffice's import
// ticks comma, semicolon and tab together by default), a quote, CR or LF.
void writeField(std::ostream& out, std::string_view text) {
  if (text.find_first_of(",;\t\"\r\n") == std::string_view::npos) {
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    return;
  }
  out << '"';
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t quote = std::min(text.find('"', at), text.size());
    out.write(text.data() + at, static_cast<std::streamsize>(quote - at));
    if (quote < text.size()) out << "\"\"";
    at = quote + 1;
  }
  out << '"';
}

bool isTextColumn(Column column) {
  return column == Column::kLabel || column == Column::kRoom || column == Column::kType ||
         column == Column::kName;
}

}  // namespace

void writeCsvHeader(std::ostream& out, const CsvForm& form) {
  if (form.decimal_comma) out << "\xEF\xBB\xBF";
  std::string line;
  for (const ColumnInfo& column : kColumns) {
    if (!line.empty()) line += form.separator;
    line += column.key;
  }
  out << line << "\r\n";
}

std::string csvText(std::string_view text) {
  std::string cell = escapedText(text);
  if (!cell.empty() && std::string_view("=+-@\t\r'").find(cell[0]) != std::string_view::npos)
    cell.insert(0, 1, '\'');
  return cell;
}

std::string_view unguardedText(std::string_view cell) {
  if (!cell.empty() && cell[0] == '\'') cell.remove_prefix(1);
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
    case Column::kLabel:
    case Column::kRoom:
    case Column::kType:
    case Column::kName:
      return csvText(recordText(found, column));
    case Column::kX:
    case Column::kY:
    case Column::kZ:
    case Column::kRx:
    case Column::kRy:
    case Column::kRz:
      for (const ColumnInfo& info : kColumns)
        if (info.column == column) return shortestNumber(numberOf(found.record, *info.field));
      break;
  }
  return std::string();
}

void writeCsvRow(std::ostream& out, const FoundRecord& found, const CsvForm& form,
                 TerminalKind kind) {
  for (const ColumnInfo& column : kColumns) {
    if (column.column != Column::kNumber) out << form.separator;
    std::string cell = csvCell(found, column.column);
    if (isTextColumn(column.column) && kind != TerminalKind::kNone)
      cell = visibleText(cell, kind);
    // Only the six numbers have a decimal mark.
    if (form.decimal_comma && column.field != nullptr && column.field->kind != FieldKind::kRoom)
      for (char& c : cell)
        if (c == '.') c = ',';
    writeField(out, cell);
  }
  out << "\r\n";
}

}  // namespace plaxit
