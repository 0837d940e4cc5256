// Two rows of one file for the same object, as a sorted or copied sheet
// holds them: one edit when they change the same fields to the same
// values, and an error otherwise.
#ifndef PLAXIT_EDITS_DUPLICATE_ROWS_H_
#define PLAXIT_EDITS_DUPLICATE_ROWS_H_

#include <span>

#include "edits/record_edit.h"

namespace plaxit {

// True when the set edits `a` and `b` (of one object, one row each) change
// the same fields to the same values; two not-a-numbers are the same
// value. REQUIRES: every edit is kSet.
bool sameChanges(std::span<const RecordEdit> a, std::span<const RecordEdit> b);

}  // namespace plaxit

#endif  // PLAXIT_EDITS_DUPLICATE_ROWS_H_
