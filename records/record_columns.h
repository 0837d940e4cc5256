// The columns in which plaxit-list and plaxit-set show a record, and in
// which the CSV and JSON forms carry it, defined once: the table, the CSV
// and JSON writers and the CSV reader all go by this list.
#ifndef PLAXIT_RECORDS_RECORD_COLUMNS_H_
#define PLAXIT_RECORDS_RECORD_COLUMNS_H_

#include <iterator>
#include <span>
#include <string>
#include <string_view>

#include "records/fingerprints.h"  // the fingerprint column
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

// What the lines above and the code that indexes kColumns by a Column's
// value rely on: the table in the order of the enum, the fingerprint last
// and alone outside the table, and a column that changes a field keyed by
// the field's name, as plaxit-set takes it.
static_assert([] {
  for (std::size_t i = 0; i < std::size(kColumns); ++i) {
    const ColumnInfo& info = kColumns[i];
    if (static_cast<std::size_t>(info.column) != i ||
        info.in_table != (info.column != Column::kFingerprint) ||
        (info.field != nullptr && info.field->name != info.key))
      return false;
  }
  return kColumns[std::size(kColumns) - 1].column == Column::kFingerprint &&
         kTableColumns.size() == std::size(kColumns) - 1;
}());

// The column whose CSV and JSON key is `key`, or nullptr.
const ColumnInfo* columnKeyed(std::string_view key);

// The text of a text column (label, room, type, name) as the level holds
// it, byte for byte, as the scan found it (see FoundRecord::texts); the
// name of an "OBJE" record, which has none, is empty.
// REQUIRES: `column` is one of those four.
std::string_view recordText(const FoundRecord& found, Column column);

}  // namespace plaxit

#endif  // PLAXIT_RECORDS_RECORD_COLUMNS_H_
