// The fields of an object record that the programs show and change, by the
// names that plaxit-set takes and that the CSV and JSON columns carry:
// x, y, z (the position), rx, ry, rz (the rotation) and room. Every program
// finds a field and its value through this table.
#ifndef PLAXIT_RECORDS_RECORD_FIELDS_H_
#define PLAXIT_RECORDS_RECORD_FIELDS_H_

#include <cmath>
#include <cstdint>
#include <iterator>
#include <span>
#include <string>
#include <string_view>

#include "level/object_record.h"
#include "text/number_text.h"

namespace plaxit {

enum class FieldKind { kPosition, kRotation, kRoom };

struct RecordField {
  std::string_view name;
  FieldKind kind;
  Axis axis;  // for a position or a rotation
};

// The six numbers, in the order a record stores them, then the room.
inline constexpr RecordField kRecordFields[] = {
    {"x", FieldKind::kPosition, Axis::kX},  {"y", FieldKind::kPosition, Axis::kY},
    {"z", FieldKind::kPosition, Axis::kZ},  {"rx", FieldKind::kRotation, Axis::kX},
    {"ry", FieldKind::kRotation, Axis::kY}, {"rz", FieldKind::kRotation, Axis::kZ},
    {"room", FieldKind::kRoom, Axis::kX},
};
inline constexpr std::span<const RecordField> kNumberFields(kRecordFields, 6);
inline constexpr const RecordField& kRoomField = kRecordFields[6];
// The two lines above, and whoever picks a number field by its index, go by
// that order.
static_assert([] {
  constexpr Axis kAxes[] = {Axis::kX, Axis::kY, Axis::kZ};
  for (std::size_t i = 0; i < kNumberFields.size(); ++i)
    if (kNumberFields[i].kind != (i < 3 ? FieldKind::kPosition : FieldKind::kRotation) ||
        kNumberFields[i].axis != kAxes[i % 3])
      return false;
  return kRoomField.kind == FieldKind::kRoom && std::size(kRecordFields) == 7;
}());

// The field called `name`, or nullptr.
inline const RecordField* fieldNamed(std::string_view name) {
  for (const RecordField& field : kRecordFields)
    if (field.name == name) return &field;
  return nullptr;
}

// The names of the fields as a message lists them: "x, y, z, rx, ry, rz or
// room".
std::string fieldNames();

// REQUIRES: field.kind is kPosition or kRotation.
inline float numberOf(const ObjectRecord& record, const RecordField& field) {
  return field.kind == FieldKind::kPosition ? record.position(field.axis)
                                            : record.rotation(field.axis);
}
inline void setNumber(ObjectRecord& record, const RecordField& field, float value) {
  if (field.kind == FieldKind::kPosition)
    record.setPosition(field.axis, value);
  else
    record.setRotation(field.axis, value);
}

// True when two values of a number field are the same: equal, or both
// not-a-number (which a comparison never calls equal).
inline bool sameFieldValue(float a, float b) {
  return a == b || (std::isnan(a) && std::isnan(b));
}

// How numbersLine() names the numbers of the rotation: by their fields
// ("rx = 45") or by their axes alone ("x = 45"), as plaxit's walk shows them.
enum class NumberNames { kFields, kAxes };

// The position's or the rotation's three numbers on one line, each as
// `shown` writes it (plaxit's six digits unless given) after its name:
// "x = 12 y = -7 z = -30".
// REQUIRES: kind is kPosition or kRotation.
std::string numbersLine(const ObjectRecord& record, FieldKind kind,
                        NumberNames names = NumberNames::kFields,
                        std::string (*shown)(float) = formatNumber);

// The bytes that a change of `field` writes, counted from the record's tag:
// four for a number, the room text for the room (gablegarden takes its
// place in place).
struct FieldBytes {
  std::int64_t offset;
  std::int64_t size;
};
inline FieldBytes fieldBytes(const RecordField& field) {
  const auto axis = static_cast<std::int64_t>(field.axis);
  switch (field.kind) {
    case FieldKind::kPosition:
      return {kRecordPositionOffset + kRecordNumberSize * axis, kRecordNumberSize};
    case FieldKind::kRotation:
      return {kRecordRotationOffset + kRecordNumberSize * axis, kRecordNumberSize};
    case FieldKind::kRoom:
      break;
  }
  return {kRecordRoomOffset, static_cast<std::int64_t>(kGableGarden.size())};
}

}  // namespace plaxit

#endif  // PLAXIT_RECORDS_RECORD_FIELDS_H_
