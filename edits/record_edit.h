// One change of one record, as plaxit-set takes it from its command line
// (FIELD=VALUE, FIELD+=VALUE, FIELD-=VALUE) or from a row of a CSV, and how
// it applies to the level.
#ifndef PLAXIT_EDITS_RECORD_EDIT_H_
#define PLAXIT_EDITS_RECORD_EDIT_H_

#include <string>
#include <string_view>

#include "records/record_fields.h"
#include "level/object_record.h"

namespace plaxit {

struct RecordEdit {
  enum Kind { kSet, kAdd, kSubtract };

  int number = 0;  // the record's number, as plaxit-list shows it
  const RecordField* field = nullptr;
  Kind kind = kSet;
  float value = 0.0f;   // for kSet of a number
  double amount = 0.0;  // for kAdd and kSubtract
  // Where the edit came from, for messages: "'y+=5'", "line 4, column x".
  std::string source;
};

// Reads FIELD=VALUE, FIELD+=VALUE or FIELD-=VALUE into `*edit` (all but its
// number and source): FIELD one of the fields of record_fields.h; VALUE a
// number as plaxit reads it (a full stop as the decimal mark), or for the
// room only "=gablegarden". Returns false and sets `*err` to the reason.
[[nodiscard]] bool parseEdit(std::string_view text, RecordEdit* edit, std::string* err);

// Why a room other than gablegarden cannot be set.
inline constexpr std::string_view kOnlyGableGarden = "the only room that can be set is gablegarden";

// Checks that record `number`, as `record` stands, can take the room
// gablegarden (ObjectRecord::offersGableGarden()). Returns false and sets
// `*err` to the reason otherwise: "record 1's room has 6 letters; only a
// room of 11 letters can become gablegarden".
[[nodiscard]] bool checkGableGarden(int number, const ObjectRecord& record, std::string* err);

// The bytes that a set value of `edit` writes at its field (see
// fieldBytes()): the value's four bytes as the level stores them, or the
// room text "gablegarden". REQUIRES: edit.kind is kSet.
std::string setBytes(const RecordEdit& edit);

// Applies `edit` to `record` as the level stands now, after the earlier
// edits of the same call. A nudge adds to (or takes from) the stored float
// widened to a double, rounded once to the nearest float. Returns false
// and sets `*err` when the edit can no longer apply: the record's tag is
// gone, its room no longer has the length of gablegarden, a nudge
// meets a value that is no number, or its result is beyond a float.
[[nodiscard]] bool applyEdit(const RecordEdit& edit, ObjectRecord& record, std::string* err);

}  // namespace plaxit

#endif  // PLAXIT_EDITS_RECORD_EDIT_H_
