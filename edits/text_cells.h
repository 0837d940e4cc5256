// How a text cell of a file of edits (a label, room, type or name) stands
// to the level's text. plaxit-set changes no text but the room
// "gablegarden", so a cell that differs is no edit: it is either a text the
// user typed in vain, or one that an encoding garbled on its way through a
// spreadsheet:
//   - the UTF-8 file opened in a code page and saved as UTF-8: each byte of
//     a letter beyond ASCII becomes a letter of its own ("café" as "cafÃ©";
//     Windows-1252, or 1251 on a Russian system);
//   - the file saved in a code page ("CSV" of Excel, "CSV (;)" in Russian):
//     each letter becomes its byte there ("склад" as F1 EA EB E0 E4, which
//     plaxit-set reads as Windows-1252, "ñêëàä"), and a letter the code
//     page lacks becomes "?" ("?????" from an English Excel).
#ifndef PLAXIT_EDITS_TEXT_CELLS_H_
#define PLAXIT_EDITS_TEXT_CELLS_H_

#include <string>
#include <string_view>

namespace plaxit {

enum class TextCell {
  kSame,       // as plaxit-list wrote it (a CSV's guard quote or none)
  kReencoded,  // the level's text garbled by an encoding, as above
  kDiffers,    // anything else
};

// How `cell` (in UTF-8, as the reader took it: bytes that are no UTF-8
// read as Windows-1252) stands to the level's `text` (its bytes, as the
// level holds them). A CSV's cell may carry the guard quote that
// plaxit-list puts before a text a spreadsheet would run as a formula
// (csvText()), or have lost it; a JSON string has none (`guarded` false).
// Time in line with the cell's size, whatever the text's.
TextCell compareTextCell(std::string_view cell, std::string_view text, bool guarded);

// How a message names such texts: "the file's encoding lost the text ...",
// and how to save the file instead.
inline constexpr std::string_view kEncodingLost =
    "letters read or saved in a code page, not in UTF-8";
inline constexpr std::string_view kSaveAsUtf8 =
    "to keep every letter, open the CSV as UTF-8 and save it as \"CSV UTF-8\" or "
    "\"Unicode Text\"";

}  // namespace plaxit

#endif  // PLAXIT_EDITS_TEXT_CELLS_H_
