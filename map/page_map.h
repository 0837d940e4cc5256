// Writing plaxit-map's page: one HTML file that shows the map of a level in
// a web browser and lets the user find, select and drag objects, and save
// the edits as the plaxit-set command that applies them.
//
// The page is self-contained and works opened from disk: its style sheet
// and script (map/page/, built into the program) are inline, and a
// Content-Security-Policy allows no network and no code but those two, by
// their sha256- hashes. The level reaches the page as data only, every
// object of it (see page_data.h): JSON in a <script type="application/json">
// element, which never runs, with every "<", ">" and "&" escaped so that
// no text can end the element; the script shows texts through
// textContent, never as HTML.
// Every line ends in LF.
#ifndef PLAXIT_MAP_PAGE_MAP_H_
#define PLAXIT_MAP_PAGE_MAP_H_

#include <span>
#include <string>

#include "level/record_scan.h"
#include "map/page_data.h"
#include "map/svg_map.h"

namespace plaxit {

// Appends the page of the level `image`, whose objects are `records`, as
// `map` draws them, to `*html`.
// REQUIRES: as pageData() has them.
void writePageMap(const MapDocument& map, std::span<const FoundRecord> records,
                  const LevelImage& image, const PageLevel& level, std::string* html);

}  // namespace plaxit

#endif  // PLAXIT_MAP_PAGE_MAP_H_
