// The columns in which plaxit-list and plaxit-set show a record, and in which
// the CSV and JSON forms carry it, defined once; more in record_columns.h.
#include "records/record_columns.h"

namespace plaxit {

const ColumnInfo* columnKeyed(std::string_view key) {
  for (const ColumnInfo& column : kColumns)
    if (column.key == key) return &column;
  return nullptr;
}

std::string_view recordText(const FoundRecord& found, Column column) {
  const RecordTexts& texts = found.texts;
  switch (column) {
    case Column::kLabel:
      return texts.label;
    case Column::kRoom:
      return texts.room;
    case Column::kType:
      return found.record.typeField();
    case Column::kName:
      return texts.name;
    case Column::kNumber:
    case Column::kOffset:
    case Column::kTag:
    case Column::kX:
    case Column::kY:
    case Column::kZ:
    case Column::kRx:
    case Column::kRy:
    case Column::kRz:
    case Column::kInside:
    case Column::kFingerprint:
      break;
  }
  return std::string_view();
}

}  // namespace plaxit
