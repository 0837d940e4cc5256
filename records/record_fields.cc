// The fields of an object record that the programs show and change, by the
// names that plaxit-set takes and that the CSV and JSON columns carry; more in
// record_fields.h.
#include "records/record_fields.h"

#include "text/number_text.h"

namespace plaxit {

std::string fieldNames() {
  std::string names;
  for (const RecordField& field : kRecordFields) {
    if (!names.empty()) names += &field == std::end(kRecordFields) - 1 ? " or " : ", ";
    names += field.name;
  }
  return names;
}

std::string numbersLine(const ObjectRecord& record, FieldKind kind, NumberNames names,
                        std::string (*shown)(float)) {
  std::string line;
  for (const RecordField& field : kNumberFields) {
    if (field.kind != kind) continue;
    if (!line.empty()) line += ' ';
    // By its axes alone, a number takes the name of the position's field on
    // its axis.
    line += names == NumberNames::kFields ? field.name
                                          : kNumberFields[static_cast<std::size_t>(field.axis)].name;
    line += " = ";
    line += shown(numberOf(record, field));
  }
  return line;
}

}  // namespace plaxit
