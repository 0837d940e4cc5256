// How the text of a number cell in a file of edits reads as a number where it
// differs from what plaxit-list writes; more in number_cells.h.
#include "edits/number_cells.h"

#include <algorithm>

#include "text/number_text.h"

namespace plaxit {

namespace {

// Works out which decimal mark a file's number cells use and rewrites each cell to use a full
// stop. DecimalMarkCount looks at the cells through see() and then gives its verdict in mark();
// that mark goes to numberText(), which converts a cell or refuses it with a reason. Both rest on
// isGrouped() to tell digit grouping from a decimal mark. isMarkReadAsGrouping() works the other
// way round, from a stored float to the wrong number a spreadsheet could make of its listed text.
bool isDigit(char c) { return c >= '0' && c <= '9'; }

char markOf(DecimalMark mark) { return mark == DecimalMark::kComma ? ',' : '.'; }

// The number part of a cell: without its sign and its exponent.
std::string_view mantissaOf(std::string_view cell) {
  if (!cell.empty() && (cell[0] == '-' || cell[0] == '+')) cell.remove_prefix(1);
  // Without an exponent the search gives npos and substr() takes all the rest: "-1.5e3" and "1.5"
  // both give "1.5".
  return cell.substr(0, cell.find_first_of("eE"));
}

// True when `digits` (a mantissa) is 1 to 3 digits, then one or more groups
// of `grouping` and 3 digits, then optionally `decimal` and digits:
// "1.000", "12.345.678,9".
bool isGrouped(std::string_view digits, char grouping, char decimal, bool* has_decimals) {
  std::size_t at = 0;
  while (at < digits.size() && isDigit(digits[at])) ++at;
  if (at == 0 || at > 3) return false;
  std::size_t groups = 0;
  // For "12.345.678,9" `at` goes from 2 to 6 to 10, and the decimals then take it to 12, the end.
  // The size is tested first, so the iterators stay inside the text.
  while (at + 4 <= digits.size() && digits[at] == grouping &&
         std::all_of(digits.begin() + static_cast<std::ptrdiff_t>(at) + 1,
                     digits.begin() + static_cast<std::ptrdiff_t>(at) + 4, isDigit)) {
    at += 4;
    ++groups;
  }
  // Plain digits such as "100" are not grouping; at least one group must be there.
  if (groups == 0) return false;
  *has_decimals = false;
  if (at < digits.size() && digits[at] == decimal) {
    *has_decimals = at + 1 < digits.size();
    for (++at; at < digits.size() && isDigit(digits[at]);) ++at;
    // A decimal mark with no digits after it, as in "1.000,", does not count as grouped.
    if (!*has_decimals) return false;
  }
  // Anything left over refuses the whole: "1.0000" has one group and then a spare 0.
  return at == digits.size();
}

}  // namespace

void DecimalMarkCount::see(std::string_view cell) {
  const std::string_view digits = mantissaOf(cell);
  const std::size_t stop = digits.rfind('.'), comma = digits.rfind(',');
  if (stop == std::string_view::npos && comma == std::string_view::npos) return;
  if (stop != std::string_view::npos && comma != std::string_view::npos) {
    // Grouping and a decimal mark: the last one is the mark.
    ++(stop > comma ? full_stops_ : commas_);
    return;
  }
  const char only = stop != std::string_view::npos ? '.' : ',';
  bool has_decimals = false;
  // Such a cell is left out of the count, since either reading is possible. "12.5" has no group of
  // three and so counts for the full stop.
  if (isGrouped(digits, only, only == '.' ? ',' : '.', &has_decimals))
    return;  // "1.000": grouping, or a decimal mark
  ++(only == '.' ? full_stops_ : commas_);
}

DecimalMark DecimalMarkCount::mark(char separator) const {
  if (full_stops_ != commas_)
    return full_stops_ > commas_ ? DecimalMark::kFullStop : DecimalMark::kComma;
  return separator == ';' ? DecimalMark::kComma : DecimalMark::kFullStop;
}

bool numberText(std::string_view cell, DecimalMark mark, std::string* text,
                std::string* reason) {
  const char decimal = markOf(mark);
  const char grouping = decimal == '.' ? ',' : '.';
  const std::string_view marks = mark == DecimalMark::kComma ? "decimal commas" : "full stops";
  text->assign(cell);
  // Without the other mark there is nothing to decide: "12,5" in a comma file becomes "12.5", and
  // text that is no number passes through.
  if (cell.find(grouping) == std::string_view::npos) {
    std::replace(text->begin(), text->end(), decimal, '.');
    return true;
  }
  const std::string_view digits = mantissaOf(cell);
  bool has_decimals = false;
  // A cell with an exponent is never taken as grouped, so "1.000e3" in a comma file goes on to the
  // refusal below.
  if (cell.find_first_of("eE") == std::string_view::npos &&
      isGrouped(digits, grouping, decimal, &has_decimals)) {
    const auto groups = std::count(digits.begin(), digits.end(), grouping);
    std::string plain;
    // Built from the whole cell, not from `digits`, so that the sign is kept: "-1.000,5" gives
    // "-1000.5".
    for (char c : cell)
      if (c != grouping) plain.push_back(c == decimal ? '.' : c);
    // Decimals or a second group settle the matter: "1.000,00" becomes "1000.00" and "1.000.000"
    // becomes "1000000". "1.000" alone could be either, so the message shows both readings.
    if (has_decimals || groups > 1) {
      *text = plain;
      return true;
    }
    std::string as_mark(cell);
    std::replace(as_mark.begin(), as_mark.end(), grouping, '.');
    *reason = std::string("in a file whose numbers have ") + std::string(marks) +
              ", this is digit grouping (" + plain + ") or a " +
              (grouping == '.' ? "full stop" : "decimal comma") + " (" + as_mark +
              "); write the number without digit grouping";
    return false;
  }
  // One foreign mark and none of the file's own, as "12.5" in a comma file, points to a
  // spreadsheet of another language.
  if (std::count(cell.begin(), cell.end(), grouping) == 1 &&
      cell.find(decimal) == std::string_view::npos) {
    *reason = std::string(grouping == '.' ? "a full stop" : "a decimal comma") +
              " in a file whose numbers have " + std::string(marks) + "; " +
              languageHint(mark);
    return false;
  }
  return true;  // no number: parseNumber() says so
}

bool isMarkReadAsGrouping(double value, float stored) {
  const std::string listed = shortestNumber(stored);
  const std::size_t stop = listed.find('.');
  if (stop == std::string::npos || listed.find('e') != std::string::npos) return false;
  // The sign is not a digit: in "-13.125" the mark stands at 3, which leaves 2 digits before it.
  const std::size_t sign = listed[0] == '-' ? 1 : 0;
  // Grouping stands between 1 to 3 digits and 3 more.
  if (stop - sign < 1 || stop - sign > 3 || listed.size() - stop - 1 != 3) return false;
  std::string grouped = listed;
  grouped.erase(stop, 1);
  double read = 0;
  std::string reason;
  // At most six digits are left, which a double holds exactly, so == is enough.
  return parseNumber(grouped, &read, &reason) && read == value;
}

std::string languageHint(DecimalMark mark) {
  return mark == DecimalMark::kFullStop
             ? "if the spreadsheet's language writes decimal commas (German, French), list the "
               "level with plaxit-list --csv=semicolon and open that file instead"
             : "if the spreadsheet's language writes full stops (English), list the level with "
               "plaxit-list --csv and open that file instead";
}

}  // namespace plaxit
