// How the text of a number cell in a CSV of edits reads as a number where
// it differs from what plaxit-list writes, and what a spreadsheet of
// another language makes of plaxit-list's numbers.
//
// A file's numbers use one decimal mark: the full stop (plain --csv, and
// spreadsheets in English) or the comma (--csv=semicolon, and spreadsheets
// in German or French, also where they save a ',' file with the decimal
// commas quoted). Most number cells show which (DecimalMarkCount). In such
// a file the other mark can only be digit grouping, as a number format
// such as "#,##0.00" writes it: "1.000,00" reads as 1000 in a comma file.
// Where a cell cannot tell grouping from a decimal mark ("1.000" in a comma
// file: 1000, or 1 with a full stop?), or shows the other mark where it
// cannot be grouping ("12.5" in a comma file: a spreadsheet of another
// language kept it as text), it is refused with the reason.
//
// A spreadsheet whose language writes the other mark reads plaxit-list's
// numbers wrongly: as text or dates, or with the decimal mark taken for
// grouping (LibreOffice in German reads "13.125" as 13125, in English
// "13,125" the same). Such cells are refused with a hint to list the level
// in the form that suits the spreadsheet.
#ifndef PLAXIT_EDITS_NUMBER_CELLS_H_
#define PLAXIT_EDITS_NUMBER_CELLS_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace plaxit {

enum class DecimalMark { kFullStop, kComma };

// Counts what the number cells of a file show of its decimal mark.
class DecimalMarkCount {
 public:
  // Looks at one number cell.
  void see(std::string_view cell);
  // The mark that more cells show; where none tells (a file of whole
  // numbers) or as many show either, the comma for a file separated by
  // `separator` ';' (as --csv=semicolon writes it), else the full stop.
  DecimalMark mark(char separator) const;

 private:
  std::size_t full_stops_ = 0, commas_ = 0;
};

// Reads `cell` of a file whose numbers use `mark` into `*text`, a number
// in the grammar of parseNumber() (a full stop as the decimal mark, no
// grouping) when the cell reads as one; a cell that does not may still be
// handed on as it is, for parseNumber() to refuse. Returns false and sets
// `*reason` where the marks in the cell cannot be read (see above).
[[nodiscard]] bool numberText(std::string_view cell, DecimalMark mark, std::string* text,
                              std::string* reason);

// True when `value` is `stored` with the decimal mark of plaxit-list's text
// for it ("13.125") read as digit grouping: 13125.
bool isMarkReadAsGrouping(double value, float stored);

// What to do where a spreadsheet of another language made a number cell
// of a file whose numbers use `mark` into what it is.
std::string languageHint(DecimalMark mark);

}  // namespace plaxit

#endif  // PLAXIT_EDITS_NUMBER_CELLS_H_
