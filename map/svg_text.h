// A text as the map's SVG shows it. Every text given to the SVG is taken as
// bytes, from a level or the command line, and goes into the document
// through svgText(): made valid UTF-8, control characters shown as visible
// stand-ins, cut to a fixed width, escaped for XML. So no text can break
// the document or act in a browser.
#ifndef PLAXIT_MAP_SVG_TEXT_H_
#define PLAXIT_MAP_SVG_TEXT_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace plaxit {

// `text` as a document shows it, before it is escaped for XML (see
// svgText()); its displayWidth() is at most `columns`.
// REQUIRES: columns >= 1.
std::string shownText(std::string_view text, std::size_t columns);

// `text` as it goes into the document: read as escapedText() reads it;
// control characters (U+0000 to U+001F, also tab and line breaks, which a
// tooltip line or a label cannot show, and U+007F) as the Unicode control
// pictures (U+2400 to U+241F, U+2421), which show which byte stood there;
// U+0080 to U+009F, which have no picture, U+FFFE and U+FFFF, which XML
// cannot hold, and the bidirectional overrides and isolates (U+202A to
// U+202E, U+2066 to U+2069), which would reorder what a hover text or a
// label shows, as U+FFFD; a backslash as one backslash; cut to `columns`
// at a character boundary (see cutToWidth()); then escaped as
// markupText() escapes. REQUIRES: columns >= 1.
std::string svgText(std::string_view text, std::size_t columns);

// Appends svgText(text, columns) to `svg`, without a copy for the common
// case of a short ASCII text, kept fast for levels of many records.
void appendSvgText(std::string& svg, std::string_view text, std::size_t columns);

// The displayWidth() of shownText(text, columns), in columns.
std::size_t shownColumns(std::string_view text, std::size_t columns);

}  // namespace plaxit

#endif  // PLAXIT_MAP_SVG_TEXT_H_
