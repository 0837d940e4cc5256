// What one call changes in a level: its edits and restores in the order
// they apply, and what follows from them: the objects they change, the
// bytes they write (and those a nudge computes from the level's value),
// and what really changed, as the user is shown it.
#ifndef PLAXIT_CHANGES_CHANGE_LIST_H_
#define PLAXIT_CHANGES_CHANGE_LIST_H_

#include <array>
#include <cstddef>
#include <iterator>
#include <string>
#include <vector>

#include "edits/record_edit.h"
#include "edits/restore_edits.h"
#include "level/record_scan.h"
#include "records/record_fields.h"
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
// The same of the edits alone, without the restores.
std::vector<int> editedRecords(const Changes& changes, std::size_t count);

// The bytes of the level that `changes` write, of `records`.
std::vector<ByteSpan> writtenBytes(const Changes& changes, std::vector<FoundRecord>& records);

// Bytes that a nudge (FIELD+=VALUE, FIELD-=VALUE) of `changes` computes
// from the level's own value: no set value of the same call wrote them
// before it. With the nudge's source, for messages.
struct NudgedBytes {
  ByteSpan span;
  std::string source;
};
std::vector<NudgedBytes> nudgedFromLevel(const Changes& changes,
                                         std::vector<FoundRecord>& records);

// The values of the fields of some records as they stand (the bytes of
// each number, and the room text), taken before the changes apply and
// after, so that only what really changed is shown and counted: a value
// set to what it was, or restored from an original that holds the same,
// changes nothing.
struct FieldValues {
  int number = 0;
  std::array<std::string, std::size(kRecordFields)> bytes;
};
std::vector<FieldValues> fieldValues(const std::vector<int>& numbers,
                                     std::vector<FoundRecord>& records);

// What really changed from `before` to `after`, of the same records.
struct RealChanges {
  std::vector<int> objects;  // in the order of the records given
  std::size_t values = 0;
  std::size_t edited = 0;  // the objects the edits named, changed or not
};
RealChanges realChanges(const std::vector<FieldValues>& before,
                        const std::vector<FieldValues>& after);

// "3 objects changed (4 values)"; where edits named objects but changed
// nothing, "nothing changed: the objects already hold these values" (with
// no edit at all, as a filter that selects no object gives, "0 objects
// changed (0 values)").
std::string changeCount(const RealChanges& changes);

}  // namespace plaxit

#endif  // PLAXIT_CHANGES_CHANGE_LIST_H_
