// Records as JSON for scripts and jq; more in record_json.h.
#include "records/record_json.h"

#include <cmath>
#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

#include "records/record_columns.h"
#include "text/number_text.h"
#include "text/terminal_text.h"
#include "text/utf8_text.h"

namespace plaxit {

namespace {

// JSON with insertion-ordered keys and single-precision numbers, so that a
// number is written in the shortest form of the float itself.
using Json = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool,
                                  std::int64_t, std::uint64_t, float>;

Json numberValue(float value) {
  if (!std::isfinite(value)) return shortestNumber(value);  // JSON has no such numbers
  return value;
}

// The library escapes the control characters below U+0020; escape also the
// others that act on a terminal. In its output they stand only in strings,
// which hold valid UTF-8 (escapedText()).
std::string escapeControls(const std::string& json) {
  std::string out;
  out.reserve(json.size());
  for (std::size_t at = 0; at < json.size();) {
    const TextUnit unit = textUnitAt(json, at);
    const char32_t c = unit.code_point;
    if (unit.valid && actsOnTerminal(c)) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
      out += escaped;
    } else {
      out.append(json, at, unit.size);
    }
    at += unit.size;
  }
  return out;
}

}  // namespace

JsonRecordWriter::JsonRecordWriter(std::ostream& out) : out_(out) { out_ << "[\n"; }

void JsonRecordWriter::write(const FoundRecord& found) {
  Json object = Json::object();
  for (const ColumnInfo& column : kColumns) {
    Json& value = object[std::string(column.key)];
    switch (column.column) {
      case Column::kNumber:
        value = found.number;
        break;
      case Column::kOffset:
        value = found.record.offset();
        break;
      case Column::kTag:
        value = std::string(found.record.tagText());
        break;
      case Column::kLabel:
      case Column::kRoom:
      case Column::kType:
        value = escapedText(recordText(found, column.column));
        break;
      case Column::kName:
        if (found.record.kind() == RecordKind::kModel)
          value = escapedText(recordText(found, column.column));
        break;
      case Column::kInside:
        if (found.inside != 0) value = found.inside;
        break;
      case Column::kFingerprint:
        value = recordFingerprint(found);
        break;
      case Column::kX:
      case Column::kY:
      case Column::kZ:
      case Column::kRx:
      case Column::kRy:
      case Column::kRz:
        value = numberValue(numberOf(found.record, *column.field));
        break;
    }
  }
  if (!first_) out_ << ",\n";
  first_ = false;
  out_ << escapeControls(object.dump());
}

void JsonRecordWriter::finish() { out_ << (first_ ? "]\n" : "\n]\n"); }

}  // namespace plaxit
