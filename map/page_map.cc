#include "map/page_map.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <unordered_map>

#include "map/page_assets.h"
#include "map/room_colours.h"
#include "records/record_columns.h"
#include "records/record_fields.h"
#include "text/number_text.h"
#include "text/utf8_text.h"

namespace plaxit {

namespace {

// The longest text the page shows, in columns; the bytes looked at for it
// (a label of megabytes is not copied whole to be cut later).
constexpr std::size_t kTextColumns = 200;
constexpr std::size_t kTextBytes = 4 * kTextColumns + 8;

// `text` as the page shows it: valid UTF-8 as it is (a backslash once),
// every other byte as "\x" and two hexadecimal digits.
std::string shownBytes(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string shown;
  shown.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const TextUnit unit = textUnitAt(text, at);
    if (unit.valid) {
      shown += text.substr(at, unit.size);
    } else {
      const auto byte = static_cast<unsigned char>(text[at]);
      shown += "\\x";
      shown += kHex[byte >> 4];
      shown += kHex[byte & 15];
    }
    at += unit.size;
  }
  return shown;
}

// The start of `text`, whole units only, at most kTextBytes long; with a
// mark when anything was left off.
std::string headOf(std::string_view text) {
  if (text.size() <= kTextBytes) return shownBytes(text);
  std::size_t end = 0;
  while (end < text.size()) {
    const TextUnit unit = textUnitAt(text, end);
    if (end + unit.size > kTextBytes) break;
    end += unit.size;
  }
  return shownBytes(text.substr(0, end)) + "\u2026";
}

std::string shownText(std::string_view text) {
  return cutToWidth(headOf(text), kTextColumns);
}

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
  addArray(key, texts.size(), [&](std::size_t i) { *json += pageJsonText(shownText(texts[i])); },
           json);
}

// `text` escaped for HTML text and attribute values.
std::string htmlText(std::string_view text) {
  std::string escaped;
  for (const char c : shownBytes(text)) {
    switch (c) {
      case '&': escaped += "&amp;"; break;
      case '<': escaped += "&lt;"; break;
      case '>': escaped += "&gt;"; break;
      case '"': escaped += "&quot;"; break;
      default: escaped += c;
    }
  }
  return escaped;
}

template <std::size_t N>
void addParts(const std::string_view (&parts)[N], std::string* html) {
  for (std::string_view part : parts) *html += part;
}

// The level as the page's script reads it.
std::string levelData(const MapDocument& map, std::span<const FoundRecord> records,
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
  addText("key", level.content_key, &json);
  addText("across", map.across_axis, &json);
  addText("up", map.up_axis, &json);
  addText("along", level.along, &json);
  addText("otherRooms", map.other_rooms, &json);
  addText("strongMeaning", map.strong_meaning, &json);
  addText("faintMeaning", map.faint_meaning, &json);
  addText("sharedColour", kSharedRoomColour, &json);
  addKey("view", &json);
  json += "{\"centreAcross\":";
  addNumber(map.view.centre.across, &json);
  json += ",\"centreUp\":";
  addNumber(map.view.centre.up, &json);
  json += ",\"scale\":";
  addNumber(map.view.scale, &json);
  json += ",\"width\":";
  addNumber(map.view.width, &json);
  json += ",\"height\":";
  addNumber(map.view.height, &json);
  json += "},";
  addArray("colours", kRoomColours, [&](std::size_t i) { json += pageJsonText(kRoomPalette[i]); },
           &json);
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
               json += pageJsonText(shownText(text));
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

std::string pageJsonText(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  const std::string utf8 = shownBytes(text);
  std::string json = "\"";
  json.reserve(utf8.size() + 2);
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    // U+2028 and U+2029 (E2 80 A8, E2 80 A9) end a line in older scripts.
    const bool line_separator = c == 0xE2 && i + 2 < utf8.size() &&
                                static_cast<unsigned char>(utf8[i + 1]) == 0x80 &&
                                (utf8[i + 2] == '\xA8' || utf8[i + 2] == '\xA9');
    if (line_separator) {
      json += utf8[i + 2] == '\xA8' ? "\\u2028" : "\\u2029";
      i += 2;
    } else if (c < 0x20 || c == '<' || c == '>' || c == '&' || c == 0x7F) {
      json += "\\u00";
      json += kHex[c >> 4];
      json += kHex[c & 15];
    } else if (c == '"' || c == '\\') {
      json += '\\';
      json += static_cast<char>(c);
    } else {
      json += static_cast<char>(c);
    }
  }
  json += '"';
  return json;
}

void writePageMap(const MapDocument& map, std::span<const FoundRecord> records,
                  const PageLevel& level, std::string* html) {
  *html +=
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; script-src '";
  *html += page_assets::kScriptHash;
  *html += "'; style-src '";
  *html += page_assets::kStyleHash;
  *html += "'; base-uri 'none'; form-action 'none'\">\n";
  *html += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>";
  *html += htmlText(cutToWidth(headOf(level.name), 80));
  *html += " - plaxit-map</title>\n<style>";
  addParts(page_assets::kStyle, html);
  *html += "</style>\n</head>\n<body>\n";
  addParts(page_assets::kBody, html);
  *html += "<script type=\"application/json\" id=\"level-data\">";
  *html += levelData(map, records, level);
  *html += "</script>\n<script>";
  addParts(page_assets::kScript, html);
  *html += "</script>\n</body>\n</html>\n";
}

}  // namespace plaxit
