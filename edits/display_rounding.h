// Telling a spreadsheet's display rounding from an edit. A spreadsheet
// saves a number as it shows it: under a number format such as "0.00"
// applied to a column, and under Excel's General format, which fits a
// number into 11 characters ("9.03307E+11", "-0.00123457"). Such a cell
// holds the level's value rounded; taken as written, it would move an
// object that nobody touched.
#ifndef PLAXIT_EDITS_DISPLAY_ROUNDING_H_
#define PLAXIT_EDITS_DISPLAY_ROUNDING_H_

#include <optional>
#include <string_view>

namespace plaxit {

// The count of decimals that `cell` (a number as a spreadsheet wrote it,
// with a full stop as the decimal mark) shows: digits behind the mark, 0
// without one; nothing for a cell with an exponent or that is no plain
// decimal number.
std::optional<int> shownDecimals(std::string_view cell);

// True when `cell` ends in a zero behind its decimal mark ("90.50"): a
// number format pads so, and plaxit-list never writes such a cell.
bool hasPaddingZero(std::string_view cell);

// True when `value` (the cell read as a double) is `stored` rounded to
// `decimals` decimals, either way at a tie.
bool roundsTo(double value, float stored, int decimals);

// True when `cell`, read as `value`, is Excel's General form of `stored`:
// at most 11 characters, and the stored value rounded to fit them, in plain
// or exponent form.
bool isGeneralForm(std::string_view cell, double value, float stored);

// True when `value` is `stored` rounded to the precision that `cell` itself
// shows: its decimals, or its mantissa's digits in exponent form.
bool roundsAtOwnPrecision(std::string_view cell, double value, float stored);

}  // namespace plaxit

#endif  // PLAXIT_EDITS_DISPLAY_ROUNDING_H_
