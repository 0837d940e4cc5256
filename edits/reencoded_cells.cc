// Telling a text cell that a spreadsheet re-encoded from one the user changed;
// more in reencoded_cells.h.
#include "edits/reencoded_cells.h"

#include "records/record_csv.h"
#include "text/utf8_text.h"

namespace plaxit {

namespace {

// `text` (UTF-8) as a spreadsheet re-encodes it when it opens the file as
// Windows-1252 and saves it as UTF-8.
std::string readAsWindows1252(std::string_view text) {
  std::string out;
  for (char c : text) out += windows1252Text(std::string_view(&c, 1));
  return out;
}

}  // namespace

bool isReencoded(std::string_view cell, std::string_view level_text) {
  const std::string escaped = escapedText(level_text);
  return cell != escaped && unguardedText(cell) == readAsWindows1252(csvText(escaped)) &&
         escaped != readAsWindows1252(escaped);
}

std::string reencodedMessage(std::string_view where, std::string_view key, int number) {
  return std::string(where) + ", column " + std::string(key) + ": the cell holds object " +
         std::to_string(number) + "'s " + std::string(key) +
         " re-encoded by a spreadsheet (its UTF-8 letters read as Windows-1252 and saved "
         "again): open the CSV as UTF-8 (65001), as the README says, and save it as CSV UTF-8";
}

}  // namespace plaxit
