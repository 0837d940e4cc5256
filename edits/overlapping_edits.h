// Edits of objects that overlap: an object found inside another's bytes
// shares them, so rows for both may write one byte. They may, where they
// write it the same way; two ways would make the result depend on the
// order of the rows.
#ifndef PLAXIT_EDITS_OVERLAPPING_EDITS_H_
#define PLAXIT_EDITS_OVERLAPPING_EDITS_H_

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "edits/record_edit.h"
#include "level/record_scan.h"

namespace plaxit {

// Checks that no two of `edits` (set edits, of `records` by number) of
// different objects write one byte two ways. Returns false and sets `*err`,
// naming the two rows by `row_of(number)` ("line 4") and the byte's offset,
// when two do. REQUIRES: every edit is kSet and names one of `records`.
[[nodiscard]] bool checkOverlaps(const std::vector<RecordEdit>& edits,
                                 const std::vector<FoundRecord>& records,
                                 const std::function<std::string_view(int number)>& row_of,
                                 std::string* err);

}  // namespace plaxit

#endif  // PLAXIT_EDITS_OVERLAPPING_EDITS_H_
