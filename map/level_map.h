// The map of a level's object records, as plain data for a document to
// draw (see svg_map.h): a mark for each record where it stands in the
// plane drawn, coloured by room; records on one spot share a mark; a
// word's records drawn strongly; what moved since an original version of
// the level; and the notes under the map, which name what the marks
// cannot show (records far off, inside another, without a finite
// position, moved, edited but not drawn).
#ifndef PLAXIT_MAP_LEVEL_MAP_H_
#define PLAXIT_MAP_LEVEL_MAP_H_

#include <optional>
#include <string>
#include <vector>

#include "level/level_image.h"
#include "level/record_scan.h"
#include "map/level_plane.h"
#include "map/svg_map.h"

namespace plaxit {

// How many records a note names before it only counts the rest.
inline constexpr std::size_t kListedNumbers = 12;
inline constexpr std::size_t kListedValues = 6;  // records listed with their values
inline constexpr std::size_t kListedMoves = 36;  // moved records, on lines of 12

struct LevelMapRequest {
  std::string level_name;  // as the title shows it (the file's name)
  const Plane* plane = &kPlanes[0];
  std::optional<std::string> word;  // its records are drawn strongly
  // The level the records are in, where a word is searched in one pass.
  const LevelImage* image = nullptr;
  std::string original_name;        // the original's file name, with one
  // For the page: a mark for each drawn record, in the records' order,
  // none shared and with no hover text; the page groups marks itself at
  // each zoom and shows a record's texts in its own panel.
  bool each_record = false;
};

// The map of `records` (from RecordScan, in order), compared with
// `original` when given.
MapDocument levelMap(const LevelMapRequest& request, const std::vector<FoundRecord>& records,
                     const std::vector<FoundRecord>* original);

}  // namespace plaxit

#endif  // PLAXIT_MAP_LEVEL_MAP_H_
