// The map of a level's object records, as plain data for a document to draw
// (see svg_map.h); more in level_map.h.
#include "map/level_map.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <utility>

#include "map/hover_text.h"
#include "map/map_comparison.h"
#include "map/room_colours.h"
#include "records/record_fields.h"
#include "records/word_match.h"
#include "text/number_text.h"

namespace plaxit {

namespace {

// How many records a shared mark's hover text lists, a line each.
constexpr std::size_t kListedOnSpot = 40;

// Zero takes the plural as well: "0 objects", "1 object", "2 objects".
std::string countOf(std::size_t count, std::string_view one, std::string_view many) {
  return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

// "#4, #7, #9 and 3 more": the first `most` items and a count of the rest.
std::string listOf(const std::vector<std::string>& items, std::size_t most = kListedNumbers) {
  std::string list;
  for (std::size_t i = 0; i < items.size() && i < most; ++i) {
    if (i > 0) list += ", ";
    list += items[i];
  }
  // Five items with `most` 3 give "a, b, c and 2 more"; an empty list gives an empty string.
  if (items.size() > most) list += " and " + std::to_string(items.size() - most) + " more";
  return list;
}

// `head` and the first `most` items, `per_line` a line (a note is one
// line), the last line with a count of the rest.
void addListedNotes(std::vector<std::string>* notes, const std::string& head,
                    const std::vector<std::string>& items, std::size_t most,
                    std::size_t per_line) {
  // With 40 items, `most` 36 and `per_line` 12, this adds three notes: the first two end in a
  // comma, and the third ends in " and 4 more".
  const std::size_t shown = std::min(items.size(), most);
  std::string line = head;
  for (std::size_t i = 0; i < shown; ++i) {
    // A full line is pushed when the next item arrives, not when its twelfth is added, so a list
    // that ends exactly at a line's end leaves no empty line behind it.
    if (i > 0 && i % per_line == 0) {
      notes->push_back(line + ",");
      line = "  ";
    } else if (i > 0) {
      line += ", ";
    }
    line += items[i];
  }
  if (items.size() > shown) line += " and " + std::to_string(items.size() - shown) + " more";
  // The last line is still pending after the loop. With no items it is `head` alone, so callers
  // test for an empty list first.
  notes->push_back(std::move(line));
}

// Merges the marks that land within kSharedSpot pixels of an earlier one
// (by record number) into it, which then lists them all in its hover text.
// Each mark that stays stands kSharedSpot or more from every other, so
// that the pointer can tell them apart. `records_of[i]` is the record of
// `marks[i]`.
void shareSpots(const MapView& view, const std::vector<const FoundRecord*>& records_of,
                std::vector<MapMark>* marks) {
  // The marks that stay, in a grid of cells kSharedSpot wide: a mark near
  // one of them lies in its cell or a neighbouring one.
  auto cellOf = [](double v) { return static_cast<std::int64_t>(std::floor(v / kSharedSpot)); };
  std::map<std::pair<std::int64_t, std::int64_t>, std::vector<std::size_t>> cells;
  // Filled only at the indices in `order`; each such list begins with the staying mark itself,
  // followed by those that joined it, in growing order.
  std::vector<std::vector<std::size_t>> spots(marks->size());  // by the mark that stays
  std::vector<std::size_t> order;  // the marks that stay
  for (std::size_t i = 0; i < marks->size(); ++i) {
    // Distances are taken between the spots as drawn, not between level positions, so the result
    // depends on the view, which must be chosen before.
    const Pixel at = drawnSpot(view, (*marks)[i].at);
    const std::int64_t cx = cellOf(at.x), cy = cellOf(at.y);
    // marks->size() stands for "joined none" and also ends both neighbour loops as soon as a mark
    // is found.
    std::size_t joined = marks->size();
    for (std::int64_t dx = -1; dx <= 1 && joined == marks->size(); ++dx)
      for (std::int64_t dy = -1; dy <= 1 && joined == marks->size(); ++dy) {
        const auto cell = cells.find({cx + dx, cy + dy});
        if (cell == cells.end()) continue;
        for (std::size_t kept : cell->second) {
          const Pixel there = drawnSpot(view, (*marks)[kept].at);
          // The first staying mark found near enough takes this one, even if another is nearer. A
          // distance of exactly kSharedSpot keeps the two apart.
          if (std::hypot(there.x - at.x, there.y - at.y) < kSharedSpot) {
            joined = kept;
            break;
          }
        }
      }
    // Only marks that stay enter the grid, so merging does not run on in chains. With marks at 0,
    // 0.75 and 1.5 times kSharedSpot on a line, the second joins the first, while the third is
    // measured against the first alone and stays.
    if (joined == marks->size()) {
      cells[{cx, cy}].push_back(i);
      order.push_back(i);
      joined = i;
    }
    spots[joined].push_back(i);
  }
  if (order.size() == marks->size()) return;
  std::vector<MapMark> shared;
  shared.reserve(order.size());
  for (std::size_t first : order) {
    const std::vector<std::size_t>& on_spot = spots[first];
    // This empties the element in `*marks`, so the loop below must read the first object from
    // `mark`. The others on the spot are still whole, as none of them is in `order`.
    MapMark mark = std::move((*marks)[first]);
    if (on_spot.size() > 1) {
      std::string hover = countOf(on_spot.size(), "object", "objects") + " on this spot:";
      bool far_off = !inView(view, mark.at);
      for (std::size_t k = 0; k < on_spot.size(); ++k) {
        // The first object is handled at k == 0, before any other's flags are merged into `mark`,
        // so its line tells of its own ring and not of a neighbour's.
        const MapMark& other = k == 0 ? mark : (*marks)[on_spot[k]];
        if (k > 0) {
          mark.others.push_back(other.number);
          // One object that mentions the word makes the shared mark strong, and one that moved
          // along the view rings it; it is faint only if all its objects are.
          mark.strong = mark.strong || other.strong;
          mark.faint = mark.faint && other.faint;
          mark.ringed = mark.ringed || other.ringed;
        }
        if (k < kListedOnSpot) {
          std::string line = summaryOf(*records_of[on_spot[k]]);
          if (other.ringed) line += " (moved along the view)";
          addHoverLine(&hover, line);
        }
      }
      if (on_spot.size() > kListedOnSpot)
        addHoverLine(&hover, "and " + std::to_string(on_spot.size() - kListedOnSpot) + " more");
      // The list replaces the first mark's own hover text, along with the far-off line levelMap()
      // had added there, so that line is added again.
      if (far_off) addHoverLine(&hover, "far off: marked on the border, pointing its way");
      mark.hover = std::move(hover);
    }
    shared.push_back(std::move(mark));
  }
  *marks = std::move(shared);
}

}  // namespace

// The steps depend on each other: marks are made and coloured, then compared, since the view needs
// the old positions of moved objects; then the view is chosen, and only then can far-off marks be
// found and spots shared. The notes come last because they count the results.
MapDocument levelMap(const LevelMapRequest& request, const std::vector<FoundRecord>& records,
                     const std::vector<FoundRecord>* original) {
  const Plane& plane = *request.plane;
  // Both lookups are dereferenced unchecked: the plane's names must be names of record fields.
  const RecordField& across = *fieldNamed(plane.across);
  const RecordField& up = *fieldNamed(plane.up);
  MapDocument map;
  map.title = request.level_name + ": " + countOf(records.size(), "object", "objects");
  map.subtitle = "Seen along " + std::string(plane.along) + ": " + std::string(plane.across) +
                 " to the right, " + std::string(plane.up) +
                 " up. Hover over a mark to see its object.";
  map.across_axis = plane.across;
  map.up_axis = plane.up;
  map.other_rooms = "other rooms";

  std::vector<std::string> inside, not_finite;
  std::vector<std::string_view> rooms;  // views into the level image
  // Up to shareSpots(), marks[m], rooms[m] and records[drawn[m]] belong to the same object. Every
  // `continue` in the loop below comes before the three are appended to, which keeps them in step.
  std::vector<std::size_t> drawn;  // indices into `records` of the marks
  map.marks.reserve(records.size());
  drawn.reserve(records.size());
  rooms.reserve(records.size());
  std::size_t mentioning = 0;
  std::optional<WordMatcher> matcher;
  std::optional<RecordWordScan> word_scan;
  if (request.word) {
    matcher.emplace(*request.word);
    if (request.image != nullptr) word_scan.emplace(*matcher, *request.image);
  }
  for (std::size_t i = 0; i < records.size(); ++i) {
    const FoundRecord& found = records[i];
    const std::string number = "#" + std::to_string(found.number);
    // Tested before the position, so an object inside another that also has a non-finite position
    // is counted in one note, not two.
    if (found.inside != 0) {
      inside.push_back(number);
      continue;
    }
    const PlanePoint at = {numberOf(found.record, across), numberOf(found.record, up)};
    if (!std::isfinite(at.across) || !std::isfinite(at.up)) {
      std::string values;
      // Names just the fields at fault: if x is infinite and z is 4, the note shows x alone.
      for (const RecordField* field : {&across, &up}) {
        const float value = numberOf(found.record, *field);
        if (std::isfinite(value)) continue;
        if (!values.empty()) values += ", ";
        values += std::string(field->name) + " = " + formatNumber(value);
      }
      not_finite.push_back(number + " (" + values + ")");
      continue;
    }
    MapMark mark;
    mark.number = found.number;
    mark.shape =
        found.record.kind() == RecordKind::kModel ? MarkShape::kCircle : MarkShape::kSquare;
    mark.at = at;
    if (matcher) {
      // The scan over the whole image is used when the request gives the image; otherwise each
      // record's texts are searched separately. Without a word, a mark is neither strong nor
      // faint.
      mark.strong = word_scan ? word_scan->mentions(found) : recordMentions(found, *matcher);
      mark.faint = !mark.strong;
      if (mark.strong) ++mentioning;
    }
    if (!request.each_record) mark.hover = hoverOf(found);
    map.marks.push_back(std::move(mark));
    drawn.push_back(i);
    rooms.push_back(found.texts.room);
  }
  // Colours are given while there is still one mark per drawn object; a shared mark later keeps
  // the colour of its first object.
  const std::vector<int> colours = roomColours(rooms, &map.rooms);
  for (std::size_t m = 0; m < map.marks.size(); ++m) map.marks[m].colour = colours[m];

  std::optional<Comparison> comparison;
  if (original) {
    comparison = compareLevels(*original, records, drawn, plane, request.original_name, &map);
    map.moved_meaning = "moved since " + request.original_name;
    map.ringed_meaning = "moved along " + std::string(plane.along) + " only";
  }

  // The view holds where things stand and where moved ones stood.
  std::vector<PlanePoint> points;
  points.reserve(map.marks.size() + map.moves.size());
  for (const MapMark& mark : map.marks) points.push_back(mark.at);
  for (const MapMove& move : map.moves) points.push_back(move.from);
  map.view = chooseView(points);

  std::vector<std::string> far_off;
  // Runs before spots are shared, so the note names each far-off object and not just the marks
  // that remain.
  for (MapMark& mark : map.marks) {
    if (inView(map.view, mark.at)) continue;
    far_off.push_back("#" + std::to_string(mark.number));
    if (!request.each_record)
      addHoverLine(&mark.hover, "far off: marked on the border, pointing its way");
  }
  if (!request.each_record) {
    std::vector<const FoundRecord*> records_of;
    records_of.reserve(drawn.size());
    // Built from `drawn` so that records_of[i] matches marks[i], as shareSpots() requires; indices
    // into `records` differ once an object has been left out.
    for (std::size_t i : drawn) records_of.push_back(&records[i]);
    shareSpots(map.view, records_of, &map.marks);
  }

  if (records.empty()) map.notes.push_back("The level holds no objects.");
  if (!far_off.empty())
    map.notes.push_back(countOf(far_off.size(), "object stands", "objects stand") +
                        " far from the others, marked on the border: " + listOf(far_off));
  if (!inside.empty())
    map.notes.push_back(countOf(inside.size(), "object", "objects") +
                        " inside another left off the map (its numbers are bytes of "
                        "the object that holds it): " +
                        listOf(inside));
  if (!not_finite.empty())
    map.notes.push_back("Not drawn, a position that is not a finite number: " +
                        listOf(not_finite, kListedValues));
  // `others` leaves out the mark's own object, so a mark for three objects holds two numbers. With
  // each_record set, shareSpots() has not run to fill it.
  const std::size_t on_shared_spots = static_cast<std::size_t>(std::count_if(
      map.marks.begin(), map.marks.end(), [](const MapMark& m) { return !m.others.empty(); }));
  if (on_shared_spots > 0)
    map.notes.push_back(countOf(on_shared_spots, "mark stands", "marks stand") +
                        " for several objects on one spot (\u00d7N): hover over it for "
                        "their list.");
  if (request.word) {
    map.strong_meaning = "mentions '" + *request.word + "'";
    map.faint_meaning = "does not";
    // The total is drawn.size(), as map.marks may be shorter after sharing: 5 objects on 3 marks
    // still count as 5.
    map.notes.push_back(std::to_string(mentioning) + " of " +
                        countOf(drawn.size(), "object", "objects") + " drawn mention '" +
                        *request.word + "'.");
  }
  if (comparison) {
    // Whether an arrow is too short depends on the scale, so this count has to wait for the view.
    const auto short_moves = static_cast<std::size_t>(
        std::count_if(map.moves.begin(), map.moves.end(),
                      [&](const MapMove& move) { return shortMove(map.view, move); }));
    if (short_moves > 0)
      map.short_moved_meaning =
          "moved, under " + std::to_string(static_cast<int>(kShortestArrow)) + " px";
    std::string since = "Since " + request.original_name + ": " +
                        countOf(map.moves.size(), "object", "objects") +
                        " moved in the plane (arrows";
    if (short_moves > 0) since += "; " + std::to_string(short_moves) + " too short to see: diamonds";
    since += "), " + std::to_string(comparison->ringed) + " only along " +
             std::string(plane.along) + " (rings).";
    map.notes.push_back(since);
    if (!comparison->moved.empty())
      addListedNotes(&map.notes, "Moved: ", comparison->moved, kListedMoves, kListedNumbers);
    if (!comparison->from_nowhere.empty())
      map.notes.push_back(countOf(comparison->from_nowhere.size(), "object", "objects") +
                          " moved from a position that was not a finite number (no arrow): " +
                          listOf(comparison->from_nowhere));
    // At most 12 objects are named, 6 to a line because each comes with its values, so this adds
    // one or two notes.
    if (!comparison->edited_not_drawn.empty())
      addListedNotes(&map.notes,
                     countOf(comparison->edited_not_drawn.size(), "object", "objects") +
                         " edited that the map does not draw: ",
                     comparison->edited_not_drawn, kListedNumbers, kListedValues);
    if (comparison->unmatched > 0)
      map.notes.push_back(countOf(comparison->unmatched, "object", "objects") +
                          " of either level without a counterpart of the same number "
                          "and offset in the other.");
  }
  return map;
}

}  // namespace plaxit
