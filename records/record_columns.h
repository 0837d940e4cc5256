// The columns in which plaxit-list and plaxit-set show a record, and in
// which the CSV and JSON forms carry it, defined once: the table, the CSV
// and JSON writers and the CSV reader all go by this list.
#ifndef PLAXIT_RECORDS_RECORD_COLUMNS_H_
#define PLAXIT_RECORDS_RECORD_COLUMNS_H_

#include <span>
#include <string>
#include <string_view>

#include "records/record_fields.h"
#include "level/record_scan.h"

namespace plaxit {

enum class Column {
  kNumber, kOffset, kTag, kLabel, kRoom, kType, kName,
  kX, kY, kZ, kRx, kRy, kRz, kInside, kFingerprint,
};

struct ColumnInfo {
  Column column;
  std::string_view heading;   // in the table
  std::string_view key;       // in CSV and JSON
  bool is_number;             // aligned to the right in the table
  bool in_table;              // the fingerprint goes to CSV and JSON only
  const RecordField* field;   // the field a CSV cell of it can change
};

inline constexpr ColumnInfo kColumns[] = {
    {Column::kNumber, "#", "number", true, true, nullptr},
    {Column::kOffset, "offset", "offset", true, true, nullptr},
    {Column::kTag, "tag", "tag", false, true, nullptr},
    {Column::kLabel, "label", "label", false, true, nullptr},
    {Column::kRoom, "room", "room", false, true, &kRoomField},
    {Column::kType, "type", "type", false, true, nullptr},
    {Column::kName, "name", "name", false, true, nullptr},
    {Column::kX, "x", "x", true, true, &kNumberFields[0]},
    {Column::kY, "y", "y", true, true, &kNumberFields[1]},
    {Column::kZ, "z", "z", true, true, &kNumberFields[2]},
    {Column::kRx, "rx", "rx", true, true, &kNumberFields[3]},
    {Column::kRy, "ry", "ry", true, true, &kNumberFields[4]},
    {Column::kRz, "rz", "rz", true, true, &kNumberFields[5]},
    {Column::kInside, "inside", "inside", false, true, nullptr},
    {Column::kFingerprint, "fingerprint", "fingerprint", false, false, nullptr},
};

// The columns of the table, for reading: all but the fingerprint.
inline constexpr std::span<const ColumnInfo> kTableColumns(kColumns, 14);

// The column whose CSV and JSON key is `key`, or nullptr.
const ColumnInfo* columnKeyed(std::string_view key);

// The text of a text column (label, room, type, name) as the level holds
// it, byte for byte, as the scan found it (see FoundRecord::texts); the
// name of an "OBJE" record, which has none, is empty.
// REQUIRES: `column` is one of those four.
std::string_view recordText(const FoundRecord& found, Column column);

// A short hash of the record's fixed bytes (tag, type, position, rotation)
// and its room, as they stand now: "x" and 12 hexadecimal digits. A CSV row
// carries it so that reading the CSV back can tell whether the row still
// describes the level.
std::string recordFingerprint(const FoundRecord& found);

}  // namespace plaxit

#endif  // PLAXIT_RECORDS_RECORD_COLUMNS_H_
