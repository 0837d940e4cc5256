// A record's hover text; more in hover_text.h.
#include "map/hover_text.h"

#include "text/number_text.h"
#include "text/utf8_text.h"

namespace plaxit {

// The separator goes in front of a line, not behind it, so a hover text has no trailing zero byte.
// An empty line added to an empty hover text leaves it empty.
void addHoverLine(std::string* hover, std::string_view line) {
  if (!hover->empty()) *hover += '\0';
  *hover += line;
}

std::vector<std::string_view> hoverLines(std::string_view hover) {
  std::vector<std::string_view> lines;
  // The bound is <= so that an empty last line still counts: "a" and a zero byte give "a" and "",
  // and an empty hover text gives one empty line.
  for (std::size_t start = 0; start <= hover.size();) {
    // With no zero byte left, find() returns npos, which min() turns into the text's end; start
    // then passes size() and the loop stops.
    const std::size_t end = std::min(hover.find('\0', start), hover.size());
    lines.push_back(hover.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

std::string_view hoverHead(std::string_view text) {
  // A UTF-8 character takes at most 4 bytes, so 4 * 120 + 8 = 488 bytes leave room for 120
  // characters of any length.
  return headOfText(text, 4 * kHoverColumns + 8);
}

std::string hoverNumber(float value) { return shortestNumber(value); }

std::string hoverNumbers(const ObjectRecord& record, FieldKind kind) {
  return numbersLine(record, kind, NumberNames::kFields, hoverNumber);
}

std::string hoverOf(const FoundRecord& found) {
  const ObjectRecord& record = found.record;
  std::string hover;
  hover.reserve(160);
  // The hover text is still empty here, so this first line gets no separator.
  addHoverLine(&hover, "#" + std::to_string(found.number));
  hover += ' ';
  hover += record.tagText();
  hover += ' ';
  hover += hoverHead(found.texts.label);
  addHoverLine(&hover, "room: ");
  hover += hoverHead(found.texts.room);
  addHoverLine(&hover, "type: ");
  hover += hoverHead(record.typeField());
  if (record.kind() == RecordKind::kModel) {
    addHoverLine(&hover, "name: ");
    hover += hoverHead(found.texts.name);
  }
  addHoverLine(&hover, "position: " + hoverNumbers(record, FieldKind::kPosition));
  addHoverLine(&hover, "rotation: " + hoverNumbers(record, FieldKind::kRotation));
  addHoverLine(&hover, "offset: " + std::to_string(record.offset()));
  return hover;
}

std::string summaryOf(const FoundRecord& found) {
  const ObjectRecord& record = found.record;
  // The numbers come first, so that a long label cuts nothing but itself.
  std::string line = "#" + std::to_string(found.number) + " " +
                     hoverNumbers(record, FieldKind::kPosition) + " ";
  line += record.tagText();
  line += ' ';
  line += headOfText(found.texts.label, 2 * kHoverColumns);
  line += ", room ";
  line += headOfText(found.texts.room, 2 * kHoverColumns);
  return line;
}

}  // namespace plaxit
