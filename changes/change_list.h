// What one call changes in a level: its edits and restores in the order
// they apply, and what follows from them: the objects they change, the
// bytes they write, and the count the user is shown.
#ifndef PLAXIT_CHANGES_CHANGE_LIST_H_
#define PLAXIT_CHANGES_CHANGE_LIST_H_

#include <cstddef>
#include <string>
#include <vector>

#include "edits/record_edit.h"
#include "edits/restore_edits.h"
#include "level/record_scan.h"
#include "platform/save/careful_save.h"

namespace plaxit {

struct Changes {
  std::vector<RecordEdit> edits;
  std::vector<RestoreEdit> restores;  // applied after the edits
};

// The record with `number` as plaxit-list numbers them, or nullptr when the
// level has none.
FoundRecord* numbered(std::vector<FoundRecord>& records, int number);

// The numbers of the records that `changes` change, each once, in the order
// first changed; of `count` records.
std::vector<int> changedRecords(const Changes& changes, std::size_t count);

// The bytes of the level that `changes` write, of `records`.
std::vector<ByteSpan> writtenBytes(const Changes& changes, std::vector<FoundRecord>& records);

// "3 objects changed (4 values)": `objects` records, and the values that
// `changes` change, each once (a restore sets every value of its object).
std::string changeCount(const Changes& changes, std::size_t objects);

}  // namespace plaxit

#endif  // PLAXIT_CHANGES_CHANGE_LIST_H_
