// Telling where a spreadsheet's display rounding may stand. A spreadsheet
// saves a number as it shows it: under a number format ("0", "0.00",
// "0.00E+00"), in a narrow column, or in Excel's General format, which fits
// a number into 11 characters or fewer ("9.03307E+11", "2.3566E+14"). Such
// a cell holds the level's value rounded to the digits it shows; so may an
// edit that a user typed close to the value. Nothing in the cell tells the
// two apart, so this only says where the question stands; the caller asks
// the user (edit_rows.h).
#ifndef PLAXIT_EDITS_DISPLAY_ROUNDING_H_
#define PLAXIT_EDITS_DISPLAY_ROUNDING_H_

#include <string_view>

namespace plaxit {

// True when `cell` (a number in the grammar of parseNumber(), with a full
// stop as the decimal mark and no digit grouping), read as `value`, is
// `stored` rounded to the digits the cell shows: to its decimals ("3.25"
// for 3.254, "194" for 194.2556), or in exponent form to its mantissa's
// decimals ("2.3566E+14" for 2.3566197e+14), either way at a tie; `stored`
// as the float, or as the shortest text that reads back as it, which is
// the number a spreadsheet took from plaxit-list's CSV. False where
// `stored` or `value` is no finite number.
bool mayBeDisplayRounding(std::string_view cell, double value, float stored);

}  // namespace plaxit

#endif  // PLAXIT_EDITS_DISPLAY_ROUNDING_H_
