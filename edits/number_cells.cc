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
