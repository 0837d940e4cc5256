// Telling a text cell that a spreadsheet re-encoded from one the user
// changed: a CSV opened as Windows-1252 and saved as UTF-8 turns each byte
// of a letter beyond ASCII into a letter of its own ("é" becomes "Ã©").
// Such a cell is no edit; the message says how to open the file instead.
#ifndef PLAXIT_EDITS_REENCODED_CELLS_H_
#define PLAXIT_EDITS_REENCODED_CELLS_H_

#include <string>
#include <string_view>

namespace plaxit {

// True when `cell` is the level's `level_text` (as plaxit-list writes it)
// re-encoded that way, and differs from it only by that.
bool isReencoded(std::string_view cell, std::string_view level_text);

// The message for such a cell at `where` ("line 4"), in the column `key`
// of object `number`.
std::string reencodedMessage(std::string_view where, std::string_view key, int number);

}  // namespace plaxit

#endif  // PLAXIT_EDITS_REENCODED_CELLS_H_
