// How the text of a number cell in a file of edits reads as a number where it
// differs from what plaxit-list writes; more in number_cells.h.
#include "edits/number_cells.h"

namespace plaxit {

std::string withFullStop(std::string_view cell) {
  std::string text(cell);
  if (text.find('.') == std::string::npos)
    for (char& c : text)
      if (c == ',') c = '.';
  return text;
}

}  // namespace plaxit
