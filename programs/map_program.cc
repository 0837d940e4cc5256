#include "programs/map_program.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <utility>

#include "cli/console_lines.h"
#include "cli/exit_status.h"
#include "cli/level_loading.h"
#include "text/number_text.h"
#include "cli/program_messages.h"
#include "records/record_fields.h"
#include "records/record_table.h"
#include "map/page_map.h"
#include "map/svg_map.h"
#include "level/level_image.h"
#include "platform/output_file.h"
#include "level/record_scan.h"
#include "cli/command_line.h"
#include "cli/program_main.h"
#include "records/word_match.h"
#include "platform/files.h"

namespace plaxit {

namespace {

constexpr char kProgram[] = "plaxit-map";

constexpr char kUsage[] =
    "usage: plaxit-map [options] LEVEL [WORD]\n"
    "\n"
    "Draws every object record of the level file LEVEL from above, as an SVG\n"
    "file that a web browser shows: a mark for each record where it stands,\n"
    "labelled with the number that plaxit-list shows and plaxit-set takes,\n"
    "round for MODL and square for OBJE, coloured by room. Hover over a mark\n"
    "for its texts, position and rotation. Objects far from all the others\n"
    "are marked on the border, pointing their way. With WORD, the records\n"
    "whose label, room, type or name contain WORD (letters A to Z in either\n"
    "case) are drawn strongly, the rest faintly. The map goes to LEVEL.svg;\n"
    "LEVEL is never changed.\n"
    "\n"
    "  --plane PLANE    the plane drawn: xz (x to the right, z up: from\n"
    "                   above; the default), xy or zy\n"
    "  --from ORIGINAL  an arrow for each record that moved since ORIGINAL,\n"
    "                   a ring for one that moved only across the plane\n"
    "  -o FILE          write the map to FILE; -o - writes standard output\n"
    "  --help           show this text\n"
    "  --version        show the version\n"
    "\n"
    "Example: plaxit-set dock.level 5 x=12 z=-30\n"
    "         plaxit-map --from dock.level dock.level.plaxed\n";

// A plane of the map: the position fields drawn across and up, and the
// one seen along.
struct Plane {
  std::string_view name;
  std::string_view across;
  std::string_view up;
  std::string_view along;
};
constexpr Plane kPlanes[] = {
    {"xz", "x", "z", "y"},
    {"xy", "x", "y", "z"},
    {"zy", "z", "y", "x"},
};

// How many records a note lists before it only counts the rest: a note is
// one line.
constexpr std::size_t kListedNumbers = 12;
constexpr std::size_t kListedValues = 6;  // records listed with their values

struct MapCall {
  std::filesystem::path level;
  std::optional<std::string> word;
  const Plane* plane = &kPlanes[0];
  std::optional<std::filesystem::path> from;
  std::optional<std::filesystem::path> output;  // given with -o
  bool html = false;  // the page instead of the SVG
};

constexpr KnownOption kOptions[] = {
    {'\0', "plane", true}, {'\0', "from", true},   {'o', "output", true},
    {'\0', "help", false}, {'\0', "version", false}, {'\0', "html", false},
};

// Reads the command line into `*call`. Returns the exit status to end
// with at once (--help, --version or a wrong call), or nothing to go on.
std::optional<int> readCall(const std::vector<std::filesystem::path>& arguments,
                            ProgramStreams& streams, MapCall* call) {
  CommandLine line;
  if (const std::optional<int> status =
          readProgramCall(arguments, kOptions, kProgram, kUsage, streams, &line))
    return status;
  if (const std::filesystem::path* value = line.valueOf("plane")) {
    const std::string plane = argumentText(*value);
    const auto found = std::find_if(std::begin(kPlanes), std::end(kPlanes),
                                    [&](const Plane& p) { return p.name == plane; });
    if (found == std::end(kPlanes))
      return usageError(streams, kProgram, "unknown plane " + inQuotes(plane) + " (xz, xy or zy)");
    call->plane = found;
  }
  if (const std::filesystem::path* value = line.valueOf("from")) call->from = *value;
  if (const std::filesystem::path* value = line.valueOf("output")) call->output = *value;
  call->html = line.has("html");
  if (call->html && call->from)
    return usageError(streams, kProgram, "--from draws on the SVG map only, not with --html");
  const std::vector<std::filesystem::path>& operands = line.operands;
  if (operands.empty()) return usageError(streams, kProgram, "no level file given");
  if (operands.size() > 2)
    return usageError(streams, kProgram,
                      "too many arguments from " + inQuotes(argumentText(operands[2])) +
                          " on; plaxit-map takes one level at a time");
  call->level = operands[0];
  if (operands.size() == 2) {
    const std::string word = argumentText(operands[1]);
    if (refusePathAsWord(word, kProgram, streams)) return kExitUsage;
    call->word = word;
  }
  return std::nullopt;
}

bool toStandardOutput(const MapCall& call) {
  return call.output && argumentText(*call.output) == "-";
}

std::filesystem::path outputOf(const MapCall& call) {
  if (call.output) return *call.output;
  // Beside the level, named as the system opens the level (see
  // outputPathFor()).
  std::filesystem::path output = pathAsOpened(call.level);
  output += call.html ? ".html" : ".svg";
  return output;
}

// True when `a` and `b` name one file, also by different paths.
bool sameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
  std::error_code ec;
  return a == b || std::filesystem::equivalent(a, b, ec);
}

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
  if (items.size() > most) list += " and " + std::to_string(items.size() - most) + " more";
  return list;
}

// "x = 12 y = -7 z = -30" for the position or "rx = 45 ..." for the rotation.
std::string numbersLine(const ObjectRecord& record, FieldKind kind) {
  std::string line;
  for (const RecordField& field : kNumberFields) {
    if (field.kind != kind) continue;
    if (!line.empty()) line += ' ';
    line += std::string(field.name) + " = " + formatNumber(numberOf(record, field));
  }
  return line;
}

// The start of a level text, enough for the longest line a hover text
// shows: a text of megabytes is not copied whole to be cut later.
std::string_view headOf(std::string_view text) {
  return text.substr(0, 4 * kHoverColumns + 8);
}

// A record's hover text: its number, texts, numbers and offset.
std::string hoverOf(const FoundRecord& found) {
  const ObjectRecord& record = found.record;
  std::string hover;
  hover.reserve(160);
  addHoverLine(&hover, "#" + std::to_string(found.number));
  hover += ' ';
  hover += record.tagText();
  hover += ' ';
  hover += headOf(record.label());
  addHoverLine(&hover, "room: ");
  hover += headOf(record.room());
  addHoverLine(&hover, "type: ");
  hover += headOf(record.typeText());
  if (record.kind() == RecordKind::kModel) {
    addHoverLine(&hover, "name: ");
    hover += headOf(record.name());
  }
  addHoverLine(&hover, "position: " + numbersLine(record, FieldKind::kPosition));
  addHoverLine(&hover, "rotation: " + numbersLine(record, FieldKind::kRotation));
  addHoverLine(&hover, "offset: " + std::to_string(record.offset()));
  return hover;
}

// Colours for the rooms with the most marks (the first seen first among
// equals); the rest share one. Returns each mark's colour and fills
// `*named` with the coloured rooms in colour order.
std::vector<int> roomColours(const std::vector<std::string_view>& rooms,
                             std::vector<std::string>* named) {
  std::unordered_map<std::string_view, int> counts;
  std::vector<std::string_view> order;  // as first seen
  for (std::string_view room : rooms)
    if (counts[room]++ == 0) order.push_back(room);
  std::stable_sort(order.begin(), order.end(), [&](std::string_view a, std::string_view b) {
    return counts[a] > counts[b];
  });
  std::unordered_map<std::string_view, int> colour;
  for (std::size_t i = 0; i < order.size() && i < kRoomColours; ++i) {
    colour[order[i]] = static_cast<int>(i);
    named->emplace_back(order[i].empty() ? "(no name)" : headOf(order[i]));
  }
  std::vector<int> colours;
  colours.reserve(rooms.size());
  for (std::string_view room : rooms) {
    const auto found = colour.find(room);
    colours.push_back(found == colour.end() ? -1 : found->second);
  }
  return colours;
}

struct Comparison {
  std::size_t moved = 0;
  std::size_t ringed = 0;
  std::size_t unmatched = 0;
  std::vector<std::string> from_nowhere;  // moved from a position no number
};

// True when a position number changed: by its bytes, as plaxit-set wrote
// it (-0 for 0 is an edit too).
bool changed(float before, float now) {
  return std::bit_cast<std::uint32_t>(before) != std::bit_cast<std::uint32_t>(now);
}
// Draws what moved between `original` and `records`, matched by number and
// offset: an arrow for a move in the plane, a ring for one across it only.
// `marks[i]` is the mark of `records[drawn[i]]`.
Comparison compare(const std::vector<FoundRecord>& original,
                   const std::vector<FoundRecord>& records,
                   const std::vector<std::size_t>& drawn, const Plane& plane,
                   std::string_view original_name, MapDocument* map) {
  Comparison comparison;
  std::size_t matched = 0;
  for (std::size_t i = 0; i < records.size() && i < original.size(); ++i)
    if (records[i].record.offset() == original[i].record.offset()) ++matched;
  comparison.unmatched = std::max(records.size(), original.size()) - matched;

  const RecordField& across = *fieldNamed(plane.across);
  const RecordField& up = *fieldNamed(plane.up);
  for (std::size_t m = 0; m < drawn.size(); ++m) {
    const std::size_t i = drawn[m];
    if (i >= original.size() || records[i].record.offset() != original[i].record.offset())
      continue;
    const ObjectRecord& now = records[i].record;
    const ObjectRecord& before = original[i].record;
    std::string changes;
    for (const RecordField& field : kNumberFields) {
      if (field.kind != FieldKind::kPosition ||
          !changed(numberOf(before, field), numberOf(now, field)))
        continue;
      if (!changes.empty()) changes += ", ";
      changes += std::string(field.name) + " " + formatNumber(numberOf(before, field)) +
                 " \u2192 " + formatNumber(numberOf(now, field));
    }
    if (changes.empty()) continue;
    MapMark& mark = map->marks[m];
    addHoverLine(&mark.hover, "moved since " + std::string(original_name) + ": " + changes);
    const PlanePoint from = {numberOf(before, across), numberOf(before, up)};
    const bool in_plane = changed(numberOf(before, across), numberOf(now, across)) ||
                          changed(numberOf(before, up), numberOf(now, up));
    if (!in_plane) {
      mark.ringed = true;
      ++comparison.ringed;
    } else if (std::isfinite(from.across) && std::isfinite(from.up)) {
      map->moves.push_back({records[i].number, from, mark.at, mark.hover});
      ++comparison.moved;
    } else {
      // No arrow can start where no number stood.
      comparison.from_nowhere.push_back("#" + std::to_string(records[i].number));
    }
  }
  return comparison;
}

// The map of `records`, compared with `original` when given.
MapDocument drawMap(const MapCall& call, const std::vector<FoundRecord>& records,
                    const std::vector<FoundRecord>* original) {
  const Plane& plane = *call.plane;
  const RecordField& across = *fieldNamed(plane.across);
  const RecordField& up = *fieldNamed(plane.up);
  MapDocument map;
  map.title = argumentText(call.level.filename()) + ": " +
              countOf(records.size(), "record", "records");
  map.subtitle = "Seen along " + std::string(plane.along) + ": " + std::string(plane.across) +
                 " to the right, " + std::string(plane.up) +
                 " up. Hover over a mark for its record.";
  map.across_axis = plane.across;
  map.up_axis = plane.up;
  map.other_rooms = "other rooms";

  std::vector<std::string> inside, not_finite;
  std::vector<std::string_view> rooms;  // views into the level image
  std::vector<std::size_t> drawn;  // indices into `records` of the marks
  map.marks.reserve(records.size());
  drawn.reserve(records.size());
  rooms.reserve(records.size());
  std::size_t mentioning = 0;
  std::optional<WordMatcher> matcher;
  if (call.word) matcher.emplace(*call.word);
  for (std::size_t i = 0; i < records.size(); ++i) {
    const FoundRecord& found = records[i];
    const std::string number = "#" + std::to_string(found.number);
    if (found.inside != 0) {
      inside.push_back(number);
      continue;
    }
    const PlanePoint at = {numberOf(found.record, across), numberOf(found.record, up)};
    if (!std::isfinite(at.across) || !std::isfinite(at.up)) {
      std::string values;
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
    if (call.word) {
      mark.strong = recordMentions(found, *matcher);
      mark.faint = !mark.strong;
      if (mark.strong) ++mentioning;
    }
    mark.hover = hoverOf(found);
    map.marks.push_back(std::move(mark));
    drawn.push_back(i);
    rooms.push_back(found.record.room());
  }
  const std::vector<int> colours = roomColours(rooms, &map.rooms);
  for (std::size_t m = 0; m < map.marks.size(); ++m) map.marks[m].colour = colours[m];

  std::optional<Comparison> comparison;
  if (original) {
    const std::string name = argumentText(call.from->filename());
    comparison = compare(*original, records, drawn, plane, name, &map);
    map.moved_meaning = "moved since " + name;
    map.ringed_meaning = "moved along " + std::string(plane.along) + " only";
  }

  // The view holds where things stand and where moved ones stood.
  std::vector<PlanePoint> points;
  points.reserve(map.marks.size() + map.moves.size());
  for (const MapMark& mark : map.marks) points.push_back(mark.at);
  for (const MapMove& move : map.moves) points.push_back(move.from);
  map.view = chooseView(points);

  std::vector<std::string> far_off;
  for (MapMark& mark : map.marks) {
    if (inView(map.view, mark.at)) continue;
    far_off.push_back("#" + std::to_string(mark.number));
    addHoverLine(&mark.hover, "far off: marked on the border, pointing its way");
  }

  if (records.empty()) map.notes.push_back("The level holds no object records.");
  if (!far_off.empty())
    map.notes.push_back(countOf(far_off.size(), "record stands", "records stand") +
                        " far from the others, marked on the border: " + listOf(far_off));
  if (!inside.empty())
    map.notes.push_back(countOf(inside.size(), "record", "records") +
                        " inside another left off the map (its numbers are bytes of "
                        "the record that holds it): " +
                        listOf(inside));
  if (!not_finite.empty())
    map.notes.push_back("Not drawn, a position that is not a finite number: " +
                        listOf(not_finite, kListedValues));
  if (call.word) {
    map.strong_meaning = "mentions '" + *call.word + "'";
    map.faint_meaning = "does not";
    map.notes.push_back(std::to_string(mentioning) + " of " +
                        countOf(map.marks.size(), "record", "records") + " drawn mention '" +
                        *call.word + "'.");
  }
  if (comparison) {
    map.notes.push_back("Since " + argumentText(call.from->filename()) + ": " +
                        countOf(comparison->moved, "record", "records") +
                        " moved in the plane (arrows), " +
                        std::to_string(comparison->ringed) + " only along " +
                        std::string(plane.along) + " (rings).");
    if (!comparison->from_nowhere.empty())
      map.notes.push_back(countOf(comparison->from_nowhere.size(), "record", "records") +
                          " moved from a position that was not a finite number (no arrow): " +
                          listOf(comparison->from_nowhere));
    if (comparison->unmatched > 0)
      map.notes.push_back(countOf(comparison->unmatched, "record", "records") +
                          " of either level without a counterpart of the same number "
                          "and offset in the other.");
  }
  return map;
}

}  // namespace

int mapProgram(const std::vector<std::filesystem::path>& arguments, ProgramStreams& streams) {
  MapCall call;
  if (const std::optional<int> status = readCall(arguments, streams, &call)) return *status;

  const bool to_standard_output = toStandardOutput(call);
  const std::filesystem::path output = outputOf(call);
  if (!to_standard_output) {
    // The map is the work: a closed standard output must not cost it.
    workIsAFile(streams);
    if (sameFile(output, call.level))
      return usageError(streams, kProgram,
                        inQuotes(argumentText(output)) +
                            " is the level file itself: a map never replaces a level");
    if (call.from && sameFile(output, *call.from))
      return usageError(streams, kProgram,
                        inQuotes(argumentText(output)) +
                            " is the original level file: a map never replaces a level");
  }

  LevelImage image;
  if (!loadLevel(kProgram, call.level, &image, streams)) return kExitFailure;
  const std::vector<FoundRecord> records = allRecords(image);
  LevelImage original_image;
  std::vector<FoundRecord> original;
  if (call.from) {
    if (!loadLevel(kProgram, *call.from, &original_image, streams)) return kExitFailure;
    original = allRecords(original_image);
  }

  std::string svg;
  if (call.html)
    writePageMap(drawMap(call, records, nullptr), records,
                 {argumentText(call.level.filename()), argumentText(fullPath(call.level)),
                  std::string(call.plane->along), contentKey(image)},
                 &svg);
  else
    writeSvgMap(drawMap(call, records, call.from ? &original : nullptr), &svg);

  if (to_standard_output) {
    // The same bytes as the file, LF line ends included: a standard
    // stream writes its bytes as they are.
    streams.out.write(svg.data(), static_cast<std::streamsize>(svg.size()));
    streams.out.flush();
    return kExitSuccess;
  }
  std::string reason;
  if (!checkCanSave(output, static_cast<std::int64_t>(svg.size()), &reason) ||
      !saveBytes(svg, output, &reason)) {
    writeFileError(streams, kProgram, output, reason);
    return kExitFailure;
  }
  writePathLine(streams.out, streams.out_kind, "map written to ", output, "");
  return kExitSuccess;
}

}  // namespace plaxit
