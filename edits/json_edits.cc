// Edits read from a JSON array in plaxit-list --json's form; more in
// json_edits.h.
#include "edits/json_edits.h"

#include <cstdint>

#include <nlohmann/json.hpp>

#include "edits/json_text.h"
#include "text/number_text.h"
#include "text/quoted_text.h"
#include "text/utf8_text.h"

namespace plaxit {

namespace {

using Json = nlohmann::json;

// Reads a script's JSON into edits in stages, each of which stops at its first error. jsonValues()
// checks the whole text and gives the span of each value, editsFromJson() settles whether the
// spans form one array or a run of objects, and only then does the JSON library parse them.
// readElement() turns each object into an EditRow, and EditRowReader takes the rows in order and
// fills the result in finish(). The reader is given the numbers of the fingerprinted entries when
// it is built, so these are collected in a pass of their own before the first row is read.
std::string numberText(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

bool readElement(const Json& element, const std::string& where, EditRow* row,
                 std::string* err) {
  if (!element.is_object()) {
    *err = where + ": not a JSON object";
    return false;
  }
  // The library holds an object's keys sorted, so of two bad keys the message names the one that
  // sorts first, not the one written first.
  for (const auto& [name, value] : element.items()) {
    const std::string at = where + ", key " + inQuotes(cutToWidth(name, 40));
    if (name == "inside") continue;  // plaxit-list's, found from the level
    const ColumnInfo* column = columnKeyed(name);
    if (column == nullptr) {
      *err = at + ": unknown key (the keys are those plaxit-list --json writes: number, "
                  "offset, tag, label, room, type, name, x, y, z, rx, ry, rz, inside and "
                  "fingerprint)";
      return false;
    }
    if (column->column == Column::kName && value.is_null()) continue;  // an OBJE's
    EditCell cell;
    if (value.is_number()) {
      cell.number = value.get<double>();
      // 17 significant digits bring back the same double when read again: 0.1 becomes
      // "0.10000000000000001". A whole number keeps its own digits.
      cell.text = value.is_number_float() ? numberText(*cell.number) : value.dump();
    } else if (value.is_string()) {
      cell.text = value.get<std::string>();
    } else {
      *err = at + ": " + cutToWidth(value.dump(), 40) + " is neither a number nor a string";
      return false;
    }
    // A room has a field too, but its value is a text, so it is left out here.
    const bool wants_number = column->field != nullptr && column->field->kind != FieldKind::kRoom;
    // Whole numbers, compared as plaxit-list writes them.
    const bool is_count = column->column == Column::kNumber || column->column == Column::kOffset;
    // Without the double, 12 and "12" both reach the row as the text "12" alone.
    if (is_count) cell.number.reset();
    // A string never sets cell.number, so "1.5" in quotes is refused here even though its text
    // looks like a number.
    if (wants_number && !cell.number && !noFiniteNumber(cell.text)) {
      *err = at + ": " + inQuotes(cutToWidth(cell.text, 40)) +
             " is not a number (the strings taken are \"nan\", \"inf\" and \"-inf\")";
      return false;
    }
    // What is left are texts such as a tag or a room.
    if (!wants_number && !is_count && value.is_number()) {
      *err = at + ": a number where a string is expected";
      return false;
    }
    row->cell(column->column) = std::move(cell);
  }
  return true;
}

}  // namespace

bool editsFromJson(std::string_view json, const std::vector<FoundRecord>& records,
                   EditsRead* read, std::string* err) {
  std::vector<JsonSpan> values;
  std::size_t at = 0;
  std::string what;
  if (!jsonValues(json, &values, &at, &what)) {
    *err = jsonPlace(json, at) + ": " + what;
    return false;
  }
  // One array, or objects one after another (jq's .[], JSON Lines), also
  // none: what jq's .[] | select(...) writes when nothing is selected.
  const char first = values.empty() ? '{' : json[values.front().begin];
  // Each value is held against the first: only an object after an object passes, and an array must
  // stand alone.
  for (std::size_t i = 1; i < values.size(); ++i) {
    const char c = json[values[i].begin];
    if (first == '{' && c == '{') continue;
    *err = jsonPlace(json, values[i].begin) + ": " +
           (first == '[' ? "more JSON after the array"
                         : c == '[' ? "an array after an object" : "a value after an object") +
           "; give one array, or objects one after another";
    return false;
  }
  // A lone value such as 5 passes the loop above, which starts at the second value.
  if (first != '[' && first != '{') {
    *err = jsonPlace(json, values.front().begin) +
           ": the JSON is not an array of objects, as plaxit-list --json writes";
    return false;
  }
  std::vector<Json> entries;
  for (const JsonSpan& span : values) {
    Json value;
    try {
      value = Json::parse(json.substr(span.begin, span.end - span.begin));
    } catch (const Json::parse_error& e) {
      // Checked above, so not expected; placed by the library's offset.
      *err = jsonPlace(json, span.begin + (e.byte == 0 ? 0 : e.byte - 1)) +
             ": JSON that plaxit-set cannot read";
      return false;
    } catch (const Json::exception&) {
      *err = jsonPlace(json, span.begin) + ": JSON that plaxit-set cannot read";
      return false;
    }
    // The loop above let nothing follow an array, so this assignment replaces no earlier entries.
    if (first == '[')
      entries = std::move(value.get_ref<Json::array_t&>());
    else
      entries.push_back(std::move(value));
  }
  std::vector<int> fingerprinted;
  // An entry that does not fit, such as one with a negative number, is passed over without an
  // error; the loop over the rows judges it. The bound keeps the cast to int in range.
  for (const Json& entry : entries)
    if (entry.is_object() && entry.contains("fingerprint") && entry.contains("number") &&
        entry["number"].is_number_unsigned() && entry["number"].get<std::uint64_t>() <= INT32_MAX)
      fingerprinted.push_back(static_cast<int>(entry["number"].get<std::uint64_t>()));
  EditReading reading;
  reading.file = EditFile::kJson;  // numbers in full: none is display rounding
  EditRowReader rows(records, reading, fingerprinted);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    EditRow row;
    row.where = "entry " + std::to_string(i + 1);
    if (!readElement(entries[i], row.where, &row, err)) return false;
    if (!row.cell(Column::kNumber)) {
      *err = row.where + ": no key number";
      return false;
    }
    if (!rows.read(row, err)) return false;
  }
  return rows.finish(read, err);
}

}  // namespace plaxit
