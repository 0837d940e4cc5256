// The page's data: the level as the page's script reads it, one JSON object
// given to the page in a <script type="application/json"> element (or, by
// a server, as a file of its own). It carries every fact the script needs
// from the programs, so that the script holds no copy of one: every object
// of the level, the number fields by name and kind
// (records/record_fields.h), the colours (map_colours.h), the path the
// commands name and whether the level is an edited copy.
//
// The object holds, each text as pageJsonText() writes it:
//   "subtitle", "notes" (an array), "rooms" (the coloured rooms' names, in
//     colour order), "otherRooms", "strongMeaning", "faintMeaning": as the
//     map's MapDocument has them;
//   "level", "path", "output", "copyOf" (the level this one is the edited
//     copy of, or ""), "key", "along": as PageLevel has them;
//     "pathIsText": false when the path holds bytes that are not UTF-8
//     (it then cannot be written into a command);
//   "across", "up": the names of the fields drawn across and up;
//   "fields": the number fields in the order a record stores them, each
//     {"name": "x", "kind": "position"} ("position" or "rotation");
//   "colours": {"rooms": [...], "shared", "faintRooms": [...],
//     "faintShared", "highlight", "grid", "zero"}, as "#rrggbb";
//   "view": {"centreAcross", "centreUp", "scale", "width", "height"}: the
//     map's view, whose plane the page opens on;
//   "objects": every object of the level, object N the N-th of each
//     column (page_columns.h has the forms):
//     "count": how many;
//     "offsetSteps": how far each object's offset lies behind the one
//       before (behind 0 for the first), "offsetWidth" bytes each;
//     "numbers": the number fields in their order, each a column of the
//       four bytes as the level holds them, read as a little-endian word;
//     "flags": a byte each: 1 square (OBJE), 2 strong, 4 faint, 8 drawn
//       (not inside another, and a finite position in the plane);
//     "colour": a byte each: 0 to kRoomColours - 1, 255 for the shared
//       colour;
//     "inside": [[N, M], ...] for each object N that stands inside the
//       earlier object M;
//     "fingerprints": recordFingerprint() of each, as FingerprintColumn
//       writes them;
//     "tag", "label", "room", "type", "name": columns of texts, cut to
//       kPageTextColumns.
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
  std::string path;    // its full path, as the commands name it
  std::string output;  // the edited copy's path, as outputPathFor() gives it
  std::string copy_of;  // for an edited copy, the level it was made from
  std::string along;   // the axis seen along
  std::string content_key;  // see contentKey()
};

// A short text that differs between levels of different bytes: the page
// keeps its unsaved edits under the level's full path and this key, so
// that edits made on one level never reach another, and edits made before
// the level changed are known as such.
std::string contentKey(const LevelImage& image);

// The page's data: every one of `records`, the objects of `image`, as
// `map` (drawn with each_record, see LevelMapRequest) draws them.
// REQUIRES: `records` are allRecords(image), numbered 1, 2, ... in order;
// `map` holds a mark for each drawn record, in their order.
std::string pageData(const MapDocument& map, std::span<const FoundRecord> records,
                     const LevelImage& image, const PageLevel& level);

}  // namespace plaxit

#endif  // PLAXIT_MAP_PAGE_DATA_H_
