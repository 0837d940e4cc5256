// A record's hover text: what a map shows when the pointer rests on its
// mark. Lines are kept apart by zero bytes, which no level text holds (a
// zero byte ends each), so that a line break inside a text stays in its
// line; the document that shows a hover text makes each line safe there
// (the SVG through svgText(), a page as text, never as markup).
#ifndef PLAXIT_MAP_HOVER_TEXT_H_
#define PLAXIT_MAP_HOVER_TEXT_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "level/record_scan.h"
#include "records/record_fields.h"

namespace plaxit {

// The widest line of a hover text, in terminal columns; longer lines are
// cut with a mark (see cutToWidth()).
inline constexpr std::size_t kHoverColumns = 120;

// Appends `line` to `*hover` as a line of its own.
void addHoverLine(std::string* hover, std::string_view line);

// The lines of `hover`, in order.
std::vector<std::string_view> hoverLines(std::string_view hover);

// The start of a level text, enough for the longest line a hover text
// shows, ending at a character boundary (see headOfText()): a text of
// megabytes is not copied whole to be cut later.
std::string_view hoverHead(std::string_view text);

// A position number as a hover text shows it: the shortest text that reads
// back as the same float, as the CSV writes it ("120.5", "1.5e+06", "-0").
std::string hoverNumber(float value);

// "x = 12 y = -7 z = -30" for kPosition, "rx = 45 ry = 0 rz = -12.75" for
// kRotation, the numbers as hoverNumber() shows them.
std::string hoverNumbers(const ObjectRecord& record, FieldKind kind);

// A record's hover text: "#N TAG LABEL", its room, type, name (for MODL),
// position, rotation and offset, a line each.
std::string hoverOf(const FoundRecord& found);

// One line that names a record among others at one spot:
// "#N x = ... y = ... z = ... TAG LABEL, room ROOM".
std::string summaryOf(const FoundRecord& found);

}  // namespace plaxit

#endif  // PLAXIT_MAP_HOVER_TEXT_H_
