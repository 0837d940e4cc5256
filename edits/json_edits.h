// Applying a script's changes: a JSON array in plaxit-list --json's form
// (as jq or any script passes it on), or a stream of such objects one after
// another (jq's .[], JSON Lines), read into the edits that plaxit-set
// makes, with the same rules as a CSV's rows (edit_rows.h) but no CSV rule
// for texts. JSON that cannot be read is named at its line and column
// (json_text.h).
//
// Each element is an object with "number" and any other key that
// plaxit-list writes: "offset", "tag" and "label" are checked as a CSV's
// are, texts compared as JSON holds them, "inside" is passed over; any
// other key is an error, so a misspelt field is never dropped silently. A
// number is read as a double and rounded once to the nearest float; "nan",
// "inf" and "-inf" are the strings plaxit-list writes for the values that
// are no numbers. Messages name an element as "entry N", counting from 1.
#ifndef PLAXIT_EDITS_JSON_EDITS_H_
#define PLAXIT_EDITS_JSON_EDITS_H_

#include <string>
#include <string_view>
#include <vector>

#include "edits/edit_rows.h"
#include "level/record_scan.h"

namespace plaxit {

// Reads `json` against `records` (every record of the level as loaded, in
// walk order) into *read. Returns false and sets `*err` to a message that
// names the place of the first error.
[[nodiscard]] bool editsFromJson(std::string_view json, const std::vector<FoundRecord>& records,
                                 EditsRead* read, std::string* err);

}  // namespace plaxit

#endif  // PLAXIT_EDITS_JSON_EDITS_H_
