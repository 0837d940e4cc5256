// How the text of a number cell in a file of edits reads as a number where
// it differs from what plaxit-list writes: the decimal comma of
// spreadsheets in decimal-comma languages.
#ifndef PLAXIT_EDITS_NUMBER_CELLS_H_
#define PLAXIT_EDITS_NUMBER_CELLS_H_

#include <string>
#include <string_view>

namespace plaxit {

// `cell` with a comma as its decimal mark read as a full stop, where the
// cell holds no full stop: a spreadsheet in a decimal-comma language writes
// "2,5" in a ';' file, or quoted in a ',' file. Any other cell unchanged.
std::string withFullStop(std::string_view cell);

}  // namespace plaxit

#endif  // PLAXIT_EDITS_NUMBER_CELLS_H_
