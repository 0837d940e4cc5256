// One change of one record, as plaxit-set takes it from its command line
// (FIELD=VALUE, FIELD+=VALUE, FIELD-=VALUE) or from a row of a CSV; more in
// record_edit.h.
#include "edits/record_edit.h"

#include <cmath>

#include "level/little_endian.h"
#include "text/number_text.h"

namespace plaxit {

// Carries one change from its text to the record. parseEdit() splits the text into field, kind and
// number; checkGableGarden() tells whether a room can take the new name; setBytes() gives the
// bytes a set edit writes, and applyEdit() makes the change. Edits are applied one after another
// to the same level, so applyEdit() checks the record again each time instead of relying on what
// held earlier.
bool parseEdit(std::string_view text, RecordEdit* edit, std::string* err) {
  const std::size_t equals = text.find('=');
  std::string_view name = text.substr(0, equals);
  edit->kind = RecordEdit::kSet;
  // The sign belongs to the operator, not to the name: "x+=1.5" is cut to "x+" at the '=', then to
  // kAdd and "x".
  if (!name.empty() && (name.back() == '+' || name.back() == '-')) {
    edit->kind = name.back() == '+' ? RecordEdit::kAdd : RecordEdit::kSubtract;
    name.remove_suffix(1);
  }
  edit->field = fieldNamed(name);
  if (edit->field == nullptr) {
    *err = "unknown field '" + std::string(name) + "' (" + fieldNames() + ")";
    return false;
  }
  const std::string_view value =
      equals == std::string_view::npos ? std::string_view() : text.substr(equals + 1);
  // A room takes one fixed text, so nothing is stored in the edit; setBytes() and applyEdit() use
  // kGableGarden directly.
  if (edit->field->kind == FieldKind::kRoom) {
    if (edit->kind != RecordEdit::kSet || value != kGableGarden) {
      *err = kOnlyGableGarden;
      return false;
    }
    return true;
  }
  if (value.find(',') != std::string_view::npos) {
    *err = "use a full stop as the decimal mark, as in 1.5";
    return false;
  }
  // A set fills `value`, an add or subtract fills `amount`; applyEdit() reads the one that suits
  // the kind.
  return edit->kind == RecordEdit::kSet ? parseNumber(value, &edit->value, err)
                                        : parseNumber(value, &edit->amount, err);
}

namespace {

// The length a room needs to become gablegarden, for messages.
std::string gableGardenLetters() { return std::to_string(kGableGarden.size()) + " letters"; }

}  // namespace

bool checkGableGarden(int number, const ObjectRecord& record, std::string* err) {
  if (record.offersGableGarden()) return true;
  *err = "object " + std::to_string(number) + "'s room has " +
         std::to_string(record.room().size()) + " letters; only a room of " +
         gableGardenLetters() + " can become gablegarden";
  return false;
}

// Reads `value` whatever the kind, so it holds only for set edits; an add has its number in
// `amount`.
std::string setBytes(const RecordEdit& edit) {
  if (edit.field->kind == FieldKind::kRoom) return std::string(kGableGarden);
  unsigned char bytes[kRecordNumberSize];
  encodeFloat32(edit.value, bytes);
  return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

bool applyEdit(const RecordEdit& edit, ObjectRecord& record, std::string* err) {
  const std::string which = "object " + std::to_string(edit.number);
  // Objects can share bytes, so an earlier edit may have overwritten this one's tag. This is
  // tested before anything is read or written.
  if (!record.stillTagged()) {
    *err = which + " is gone: an earlier change of this call wrote over its tag";
    return false;
  }
  if (edit.field->kind == FieldKind::kRoom) {
    if (!record.offersGableGarden()) {
      *err = which + "'s room no longer has " + gableGardenLetters() +
             " after the earlier changes of this call, so it cannot become gablegarden";
      return false;
    }
    record.moveToGableGarden();
    return true;
  }
  if (edit.kind == RecordEdit::kSet) {
    setNumber(record, *edit.field, edit.value);
    return true;
  }
  const float stored = numberOf(record, *edit.field);
  // Infinity plus 1 is still infinity, and NaN stays NaN, so the change would be lost. A set has
  // already returned above and can replace such a value.
  if (!std::isfinite(stored)) {
    *err = which + "'s " + std::string(edit.field->name) + " is " + formatNumber(stored) +
           ", which cannot be added to";
    return false;
  }
  const double sum = edit.kind == RecordEdit::kAdd ? double{stored} + edit.amount
                                                   : double{stored} - edit.amount;
  // Must come before the cast, as converting a double beyond a float's range is undefined in C++.
  // 3e38 plus 3e38 is 6e38, over the limit of about 3.4e38.
  if (!fitsFloat(sum)) {
    *err = "the result for " + which + " is too large for a float";
    return false;
  }
  setNumber(record, *edit.field, static_cast<float>(sum));
  return true;
}

}  // namespace plaxit
