// Writing plaxit-map's page: one HTML file that shows the map of a level in
// a web browser and lets the user find, select and drag records, and save
// the moves as a CSV for plaxit-set --csv.
//
// The page is self-contained and works opened from disk: its style sheet
// and script (map/page/, built into the program) are inline, and a
// Content-Security-Policy allows no network and no code but those two, by
// their sha256- hashes. The level reaches the page as data only: JSON in a
// <script type="application/json"> element, which never runs, with every
// "<", ">" and "&" escaped so that no text can end the element; the script
// shows texts through textContent, never as HTML. Every line ends in LF.
#ifndef PLAXIT_MAP_PAGE_MAP_H_
#define PLAXIT_MAP_PAGE_MAP_H_

#include <span>
#include <string>

#include "level/level_image.h"
#include "level/record_scan.h"
#include "map/svg_map.h"

namespace plaxit {

// What the page knows of the level besides its records.
struct PageLevel {
  std::string name;  // the level file's name, as bytes
  std::string path;  // its full path, as the apply command names it
  std::string along; // the axis seen along
  std::string content_key;  // see contentKey()
};

// A short text that differs between levels of different bytes: the page
// keeps its unsaved edits under the level's name and this key, so that
// edits made on one level never reach another of the same name.
std::string contentKey(const LevelImage& image);

// Appends the page that draws `map` to `*html`. The records give the
// marks' texts, numbers and fingerprints.
// REQUIRES: every mark's number is the number of one of `records`.
void writePageMap(const MapDocument& map, std::span<const FoundRecord> records,
                  const PageLevel& level, std::string* html);

// `text` as a JSON string that is safe inside an HTML element: valid UTF-8
// as it is, every other byte as "\x" and two hexadecimal digits; quotes, backslashes, control characters, < > &,
// and U+2028 and U+2029 written as \u escapes.
std::string pageJsonText(std::string_view text);

}  // namespace plaxit

#endif  // PLAXIT_MAP_PAGE_MAP_H_
