// Two rows of one file for the same object, as a sorted or copied sheet holds
// them; more in duplicate_rows.h.
#include "edits/duplicate_rows.h"

#include <algorithm>

namespace plaxit {

namespace {

// True when `edits` holds a change of `edit`'s field to its value.
bool holds(std::span<const RecordEdit> edits, const RecordEdit& edit) {
  return std::any_of(edits.begin(), edits.end(), [&](const RecordEdit& other) {
    return other.field == edit.field &&
           (edit.field->kind == FieldKind::kRoom || sameFieldValue(edit.value, other.value));
  });
}

}  // namespace

bool sameChanges(std::span<const RecordEdit> a, std::span<const RecordEdit> b) {
  // A row changes a field once, so equal counts and each of `a` in `b` is
  // the same set.
  return a.size() == b.size() &&
         std::all_of(a.begin(), a.end(), [&](const RecordEdit& edit) { return holds(b, edit); });
}

}  // namespace plaxit
