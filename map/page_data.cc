// The page's data: the level as the page's script reads it; more in
// page_data.h.
#include "map/page_data.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "map/map_colours.h"
#include "map/page_text.h"
#include "records/record_columns.h"
#include "records/record_fields.h"
#include "text/number_text.h"

namespace plaxit {

namespace {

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

void addText(std::string_view key, std::string_view text, std::string* json) {
  addKey(key, json);
  *json += pageJsonText(text);
  *json += ',';
}

// A JSON array of `count` items, each written by `item(i)`.
template <typename Item>
void addArray(std::string_view key, std::size_t count, Item item, std::string* json) {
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
  const unsigned char* bytes = bytesAt(image, 0, image.length);
  for (std::int32_t i = 0; bytes != nullptr && i < image.length; ++i) {
    hash ^= bytes[i];
    hash *= 0x100000001b3u;
  }
  char text[24];
  std::snprintf(text, sizeof text, "%d-%016llx", image.length,
                static_cast<unsigned long long>(hash));
  return text;
}

std::string pageData(const MapDocument& map, std::span<const FoundRecord> records,
                     const PageLevel& level) {
  std::unordered_map<int, std::size_t> by_number;
  by_number.reserve(records.size());
  for (std::size_t i = 0; i < records.size(); ++i) by_number[records[i].number] = i;
  std::vector<const FoundRecord*> shown;
  shown.reserve(map.marks.size());
  for (const MapMark& mark : map.marks) shown.push_back(&records[by_number.at(mark.number)]);

  std::string json = "{";
  json.reserve(200 * shown.size() + 4096);
  addText("title", map.title, &json);
  addText("subtitle", map.subtitle, &json);
  addText("level", level.name, &json);
  addText("path", level.path, &json);
  addText("output", level.output, &json);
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

  const std::size_t count = shown.size();
  addKey("records", &json);
  json += '{';
  addArray("number", count, [&](std::size_t i) { json += std::to_string(shown[i]->number); },
           &json);
  addArray("square", count,
           [&](std::size_t i) { json += map.marks[i].shape == MarkShape::kSquare ? '1' : '0'; },
           &json);
  addArray("colour", count, [&](std::size_t i) { json += std::to_string(map.marks[i].colour); },
           &json);
  addArray("emphasis", count,
           [&](std::size_t i) {
             json += map.marks[i].strong ? '1' : map.marks[i].faint ? '2' : '0';
           },
           &json);
  for (const Column column : {Column::kTag, Column::kLabel, Column::kRoom, Column::kType,
                              Column::kName}) {
    addArray(kColumns[static_cast<std::size_t>(column)].key, count,
             [&](std::size_t i) {
               const std::string_view text = column == Column::kTag
                                                 ? shown[i]->record.tagText()
                                                 : recordText(*shown[i], column);
               json += pageJsonText(pageText(text, kPageTextColumns));
             },
             &json);
  }
  for (const RecordField& field : kNumberFields)
    addArray(field.name, count,
             [&](std::size_t i) {
               json += pageJsonText(shortestNumber(numberOf(shown[i]->record, field)));
             },
             &json);
  addArray("fingerprint", count,
           [&](std::size_t i) { json += pageJsonText(recordFingerprint(*shown[i])); }, &json);
  json.pop_back();  // the last comma
  json += "}}";
  return json;
}

}  // namespace plaxit
