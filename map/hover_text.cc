#include "map/hover_text.h"

#include "text/number_text.h"
#include "text/utf8_text.h"

namespace plaxit {

void addHoverLine(std::string* hover, std::string_view line) {
  if (!hover->empty()) *hover += '\0';
  *hover += line;
}

std::vector<std::string_view> hoverLines(std::string_view hover) {
  std::vector<std::string_view> lines;
  for (std::size_t start = 0; start <= hover.size();) {
    const std::size_t end = std::min(hover.find('\0', start), hover.size());
    lines.push_back(hover.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

std::string_view hoverHead(std::string_view text) {
  return headOfText(text, 4 * kHoverColumns + 8);
}

std::string hoverNumber(float value) { return shortestNumber(value); }

std::string numbersLine(const ObjectRecord& record, FieldKind kind) {
  std::string line;
  for (const RecordField& field : kNumberFields) {
    if (field.kind != kind) continue;
    if (!line.empty()) line += ' ';
    line += field.name;
    line += " = ";
    line += hoverNumber(numberOf(record, field));
  }
  return line;
}

std::string hoverOf(const FoundRecord& found) {
  const ObjectRecord& record = found.record;
  std::string hover;
  hover.reserve(160);
  addHoverLine(&hover, "#" + std::to_string(found.number));
  hover += ' ';
  hover += record.tagText();
  hover += ' ';
  hover += hoverHead(record.label());
  addHoverLine(&hover, "room: ");
  hover += hoverHead(record.room());
  addHoverLine(&hover, "type: ");
  hover += hoverHead(record.typeText());
  if (record.kind() == RecordKind::kModel) {
    addHoverLine(&hover, "name: ");
    hover += hoverHead(record.name());
  }
  addHoverLine(&hover, "position: " + numbersLine(record, FieldKind::kPosition));
  addHoverLine(&hover, "rotation: " + numbersLine(record, FieldKind::kRotation));
  addHoverLine(&hover, "offset: " + std::to_string(record.offset()));
  return hover;
}

std::string summaryOf(const FoundRecord& found) {
  const ObjectRecord& record = found.record;
  // The numbers come first, so that a long label cuts nothing but itself.
  std::string line = "#" + std::to_string(found.number) + " " +
                     numbersLine(record, FieldKind::kPosition) + " ";
  line += record.tagText();
  line += ' ';
  line += headOfText(record.label(), 2 * kHoverColumns);
  line += ", room ";
  line += headOfText(record.room(), 2 * kHoverColumns);
  return line;
}

}  // namespace plaxit
