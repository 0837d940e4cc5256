// JSON text as scripts pass it to plaxit-set: one array, or a stream of
// objects (jq's ".[] | ..." writes one value after another, JSON Lines one
// a line), checked here before any value is built, so that every error is
// worded by plaxit-set and placed at a line and a column.
//
// The check reads each byte once and keeps a stack of the open arrays and
// objects, so that 100,000 nested brackets cost no more than their bytes.
#ifndef PLAXIT_EDITS_JSON_TEXT_H_
#define PLAXIT_EDITS_JSON_TEXT_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace plaxit {

// Where a value stands in the text: [begin, end).
struct JsonSpan {
  std::size_t begin = 0, end = 0;
};

// Checks that `text` is one or more JSON values (RFC 8259: strings of
// valid UTF-8, numbers within a double) with only white space between them.
// Sets `*values` to where each stands and returns true; or returns false
// and sets `*at` to the offset of the first error and `*what` to what is
// wrong there ("',' where a value was expected", "the text ends inside a
// string").
[[nodiscard]] bool jsonValues(std::string_view text, std::vector<JsonSpan>* values,
                              std::size_t* at, std::string* what);

// "line 2, column 14": where the byte at `offset` of `text` stands, lines
// counted from 1 at each LF, columns from 1 in characters (a UTF-8
// sequence is one).
std::string jsonPlace(std::string_view text, std::size_t offset);

}  // namespace plaxit

#endif  // PLAXIT_EDITS_JSON_TEXT_H_
