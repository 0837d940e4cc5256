// The page's data: the level as the page's script reads it, one JSON object
// given to the page in a <script type="application/json"> element. It
// carries every fact the script needs from the programs, so that the
// script holds no copy of one: the records, the number fields by name and
// kind (records/record_fields.h), the colours (map_colours.h), and the
// path of the edited copy that the apply command names (outputPathFor()).
//
// The object holds, each text as pageJsonText() writes it:
//   "title", "subtitle", "notes" (an array), "rooms" (the coloured rooms'
//     names, in colour order), "otherRooms", "strongMeaning",
//     "faintMeaning": as the map's MapDocument has them;
//   "level", "path", "output", "key", "along": as PageLevel has them;
//   "across", "up": the names of the fields drawn across and up;
//   "fields": the number fields in the order a record stores them, each
//     {"name": "x", "kind": "position"} ("position" or "rotation");
//   "colours": {"rooms": [...], "shared", "faintRooms": [...],
//     "faintShared", "highlight", "grid", "zero"}, as "#rrggbb";
//   "view": {"centreAcross", "centreUp", "scale", "width", "height"}: the
//     map's view, whose plane the page opens on;
//   "records": one array a column, an item for each mark of the map, in
//     its order: "number"; "square" (1 for a square mark, 0 for a round
//     one); "colour" (0 to kRoomColours - 1, or -1 for the shared one);
//     "emphasis" (1 strong, 2 faint, 0 neither); the texts "tag", "label",
//     "room", "type", "name" (cut to kPageTextColumns); each number field
//     by its name, as the shortest text that reads back as its float; and
//     "fingerprint".
#ifndef PLAXIT_MAP_PAGE_DATA_H_
#define PLAXIT_MAP_PAGE_DATA_H_

#include <span>
#include <string>

#include "level/level_image.h"
#include "level/record_scan.h"
#include "map/svg_map.h"

namespace plaxit {

// What the page knows of the level besides its records.
struct PageLevel {
  std::string name;    // the level file's name, as bytes
  std::string path;    // its full path, as the apply command names it
  std::string output;  // the edited copy's path, as outputPathFor() gives it
  std::string along;   // the axis seen along
  std::string content_key;  // see contentKey()
};

// A short text that differs between levels of different bytes: the page
// keeps its unsaved edits under the level's name and this key, so that
// edits made on one level never reach another of the same name.
std::string contentKey(const LevelImage& image);

// The page's data for `map`, whose marks' texts, numbers and fingerprints
// the records give.
// REQUIRES: every mark's number is the number of one of `records`.
std::string pageData(const MapDocument& map, std::span<const FoundRecord> records,
                     const PageLevel& level);

}  // namespace plaxit

#endif  // PLAXIT_MAP_PAGE_DATA_H_
