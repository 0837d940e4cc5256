// The page's data: the level as the page's script reads it; more in
// page_data.h.
#include "map/page_data.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <string_view>
#include <iterator>
#include <vector>

#include "map/map_colours.h"
#include "map/page_columns.h"
#include "map/page_text.h"
#include "records/record_columns.h"
#include "records/record_fields.h"
#include "text/utf8_text.h"

namespace plaxit {

namespace {

// The four bytes of `field` of `found` as the level holds them.
std::string_view fieldBytes(const LevelImage& image, const FoundRecord& found,
                            const RecordField& field) {
  // fieldBytes() finds a rotation by stepping over the three position numbers, which holds only
  // while the rotation follows them directly.
  static_assert(kRecordRotationOffset == kRecordPositionOffset + 3 * kRecordNumberSize);
  const std::int64_t at = found.record.offset() + kRecordPositionOffset +
                          kRecordNumberSize * static_cast<int>(field.axis) +
                          (field.kind == FieldKind::kRotation ? 3 * kRecordNumberSize : 0);
  // Where the image has no such bytes, the field reads as four zero bytes. kNone is static because
  // the view returned must outlive the call.
  const unsigned char* bytes = bytesAt(image, at, kRecordNumberSize);
  static constexpr char kNone[kRecordNumberSize] = {};
  return {bytes != nullptr ? reinterpret_cast<const char*>(bytes) : kNone,
          static_cast<std::size_t>(kRecordNumberSize)};
}

// How far record i's offset lies behind the one before (behind 0 for the
// first): offsets grow with the number.
std::uint32_t offsetStep(std::span<const FoundRecord> records, std::size_t i) {
  // Offsets 100, 148 and 196 give the steps 100, 48 and 48. A record that lay before its
  // predecessor would wrap to a huge step, so the order of `records` matters.
  return static_cast<std::uint32_t>(records[i].record.offset() -
                                    (i == 0 ? 0 : records[i - 1].record.offset()));
}

// True when `text` is valid UTF-8 throughout.
bool isUtf8(std::string_view text) {
  // Moves on by whole units and stops at the first invalid one; an empty text is valid.
  for (std::size_t at = 0; at < text.size();) {
    const TextUnit unit = textUnitAt(text, at);
    if (!unit.valid) return false;
    at += unit.size;
  }
  return true;
}

// to_chars() without a precision writes the shortest text that reads back as the same double,
// whatever the locale. The value must be finite, as JSON has no infinity or NaN.
void addNumber(double value, std::string* json) {
  char text[32];
  const auto done = std::to_chars(text, text + sizeof text, value);
  json->append(text, done.ptr);
}

// A JSON key and the separator after it.
void addKey(std::string_view key, std::string* json) {
  *json += '"';
  *json += key;
  *json += "\":";
}

// Leaves a comma behind, as addArray() does, so another key must follow or the caller must
// overwrite the comma.
void addText(std::string_view key, std::string_view text, std::string* json) {
  addKey(key, json);
  *json += pageJsonText(text);
  *json += ',';
}

// A JSON array of `count` items, each written by `item(i)`.
template <typename Item>
void addArray(std::string_view key, std::size_t count, Item item, std::string* json) {
  // `item` appends to the same string itself; only the brackets and commas come from here.
  addKey(key, json);
  *json += '[';
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0) *json += ',';
    item(i);
  }
  *json += "],";
}

void addTexts(std::string_view key, const std::vector<std::string>& texts, std::string* json) {
  addArray(key, texts.size(),
           [&](std::size_t i) { *json += pageJsonText(pageText(texts[i], kPageTextColumns)); },
           json);
}

// What the page calls a field's kind.
std::string_view kindName(FieldKind kind) {
  switch (kind) {
    case FieldKind::kPosition: return "position";
    case FieldKind::kRotation: return "rotation";
    case FieldKind::kRoom: return "room";
  }
  return {};
}

void addFields(std::string* json) {
  addArray("fields", kNumberFields.size(),
           [&](std::size_t i) {
             *json += "{\"name\":";
             *json += pageJsonText(kNumberFields[i].name);
             *json += ",\"kind\":";
             *json += pageJsonText(kindName(kNumberFields[i].kind));
             *json += '}';
           },
           json);
}

void addColours(std::string* json) {
  addKey("colours", json);
  *json += '{';
  addArray("rooms", kRoomColours,
           [&](std::size_t i) { *json += pageJsonText(kRoomPalette[i]); }, json);
  addText("shared", kSharedRoomColour, json);
  addArray("faintRooms", kRoomColours,
           [&](std::size_t i) { *json += pageJsonText(kFaintRoomPalette[i]); }, json);
  addText("faintShared", kFaintSharedRoomColour, json);
  addText("highlight", kHighlightColour, json);
  addText("grid", kGridColour, json);
  addText("zero", kZeroLineColour, json);
  // Works only while the last call above ends in a comma; anything else there would lose its final
  // character.
  json->back() = '}';  // in the place of the last comma
  *json += ',';
}

void addView(const MapView& view, std::string* json) {
  addKey("view", json);
  *json += "{\"centreAcross\":";
  addNumber(view.centre.across, json);
  *json += ",\"centreUp\":";
  addNumber(view.centre.up, json);
  *json += ",\"scale\":";
  addNumber(view.scale, json);
  *json += ",\"width\":";
  addNumber(view.width, json);
  *json += ",\"height\":";
  addNumber(view.height, json);
  *json += "},";
}

}  // namespace

std::string contentKey(const LevelImage& image) {
  // FNV-1a over every byte: a key, not a check against tampering.
  std::uint64_t hash = 0xcbf29ce484222325u;
  // With no bytes to read, the loop is skipped and the hash keeps its starting value.
  const unsigned char* bytes = bytesAt(image, 0, image.length);
  for (std::int32_t i = 0; bytes != nullptr && i < image.length; ++i) {
    // FNV-1a mixes the byte in before it multiplies; the product is meant to wrap at 64 bits.
    // Another order would change the key of every level.
    hash ^= bytes[i];
    hash *= 0x100000001b3u;
  }
  char text[24];
  std::snprintf(text, sizeof text, "%d-%016llx", image.length,
                static_cast<unsigned long long>(hash));
  return text;
}

// Writes the level's texts and view first, then gathers the objects in one pass over `records` and
// appends them column by column. `image` must be the one the records were found in, as the number
// fields are read from it by offset.
std::string pageData(const MapDocument& map, std::span<const FoundRecord> records,
                     const LevelImage& image, const PageLevel& level) {
  std::string json = "{";
  const std::size_t count = records.size();
  json.reserve(80 * count + 4096);
  addText("subtitle", map.subtitle, &json);
  addText("level", level.name, &json);
  addText("path", level.path, &json);
  addText("output", level.output, &json);
  addKey("pathIsText", &json);
  // Tells the script whether the path's bytes were valid UTF-8, which the JSON text alone does not
  // show.
  json += isUtf8(level.path) ? "true," : "false,";
  addText("copyOf", level.copy_of, &json);
  addText("key", level.content_key, &json);
  addText("across", map.across_axis, &json);
  addText("up", map.up_axis, &json);
  addText("along", level.along, &json);
  addText("otherRooms", map.other_rooms, &json);
  addText("strongMeaning", map.strong_meaning, &json);
  addText("faintMeaning", map.faint_meaning, &json);
  addFields(&json);
  addColours(&json);
  addView(map.view, &json);
  addTexts("rooms", map.rooms, &json);
  addTexts("notes", map.notes, &json);

  // Offsets grow: each as the step from the one before, in the fewest bytes.
  std::uint32_t largest_step = 0;
  // The width has to be known before the first step is added, hence a pass of its own. The first
  // record's step is its whole offset, so one at 70000 makes every step take 4 bytes.
  for (std::size_t i = 0; i < count; ++i)
    largest_step = std::max(largest_step, offsetStep(records, i));
  const int step_width = widthFor(largest_step);
  NumberColumn steps(step_width, count), flags(1, count), colours(1, count);
  std::string inside;
  FingerprintColumn fingerprints(count);
  TextColumn texts[] = {TextColumn(count), TextColumn(count), TextColumn(count),
                        TextColumn(count), TextColumn(count)};
  constexpr Column kTextColumns[] = {Column::kTag, Column::kLabel, Column::kRoom, Column::kType,
                                     Column::kName};
  std::size_t m = 0;  // the next mark
  for (std::size_t i = 0; i < count; ++i) {
    const FoundRecord& found = records[i];
    // Marks and records are merged by number: `m` moves on only at a match, so the marks must
    // follow the order of the records. One out of place would leave all later records undrawn.
    const bool drawn = m < map.marks.size() && map.marks[m].number == found.number;
    const MapMark* mark = drawn ? &map.marks[m++] : nullptr;
    steps.add(offsetStep(records, i));
    // One bit each: 1 for an object, 2 for strong, 4 for faint, 8 for drawn. A drawn object with a
    // strong mark is 1 + 2 + 8 = 11.
    flags.add((found.record.kind() == RecordKind::kObject ? 1u : 0u) |
              (mark != nullptr && mark->strong ? 2u : 0u) |
              (mark != nullptr && mark->faint ? 4u : 0u) | (drawn ? 8u : 0u));
    // 255 stands for no colour, so a palette index has to stay below it to fit the one-byte
    // column.
    colours.add(mark != nullptr && mark->colour >= 0 ? static_cast<std::uint32_t>(mark->colour)
                                                     : 255u);
    // Only records inside another are listed, as pairs: [7,5] says that #7 is inside #5.
    if (found.inside != 0) {
      if (!inside.empty()) inside += ',';
      inside += "[" + std::to_string(found.number) + "," + std::to_string(found.inside) + "]";
    }
    fingerprints.add(recordFingerprint(found));
    // The columns keep views until appendJson() runs below, so these texts must live that long.
    // texts[c] belongs to kTextColumns[c]; the two arrays must stay equally long.
    for (std::size_t c = 0; c < std::size(kTextColumns); ++c)
      texts[c].add(kTextColumns[c] == Column::kTag ? found.record.tagText()
                                                   : recordText(found, kTextColumns[c]));
  }

  addKey("objects", &json);
  json += "{\"count\":" + std::to_string(count) + ",\"offsetWidth\":" +
          std::to_string(step_width) + ",\"offsetSteps\":";
  steps.appendJson(&json);
  json += ",\"numbers\":[";
  // One field at a time, so that only a single column of values is in memory at once.
  for (std::size_t f = 0; f < kNumberFields.size(); ++f) {
    // Each number's four bytes as the level holds them, as a little-endian
    // word.
    ValueColumn field(count);
    for (const FoundRecord& found : records) {
      const std::string_view bytes = fieldBytes(image, found, kNumberFields[f]);
      // Built from the last byte down: 00 00 80 3F becomes 0x3F800000, the bits of 1.0. Passing
      // bits and not a decimal text keeps -0 and every NaN as the level has them.
      std::uint32_t word = 0;
      for (int k = 3; k >= 0; --k)
        word = word << 8 | static_cast<unsigned char>(bytes[static_cast<std::size_t>(k)]);
      field.add(word);
    }
    if (f > 0) json += ',';
    field.appendJson(&json);
  }
  json += "],\"flags\":";
  flags.appendJson(&json);
  json += ",\"colour\":";
  colours.appendJson(&json);
  json += ",\"inside\":[" + inside + "],\"fingerprints\":";
  fingerprints.appendJson(&json);
  for (std::size_t c = 0; c < std::size(kTextColumns); ++c) {
    json += ",\"";
    // The column's enum value is its index in kColumns, so the two have to keep the same order.
    json += kColumns[static_cast<std::size_t>(kTextColumns[c])].key;
    json += "\":";
    texts[c].appendJson(&json);
  }
  // Closes "objects" and the whole text; "objects" must stay the last key, as no comma follows it.
  json += "}}";
  return json;
}

}  // namespace plaxit
