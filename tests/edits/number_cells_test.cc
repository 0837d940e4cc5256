// Number cells in either decimal mark: the mark a file's cells show, digit
// grouping, and plaxit-list's numbers as a spreadsheet of the other mark
// misreads them.
#include "edits/number_cells.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace plaxit {
namespace {

TEST(NumberCellsTest, TheMarkMostCellsShowIsTheFilesMark) {
  static const struct {
    std::vector<std::string> cells;
    char separator;
    DecimalMark expected;
  } cases[] = {
      {{"426,53595", "12,25", "7"}, ',', DecimalMark::kComma},  // de-DE's quoted cells
      {{"426.53595", "12.5", "1,5"}, ';', DecimalMark::kFullStop},
      {{"1.000,5", "1.000"}, ',', DecimalMark::kComma},  // grouping, then the mark
      {{"1,000", "1.000", "7"}, ',', DecimalMark::kFullStop},  // nothing tells
      {{"1,000", "1.000", "7"}, ';', DecimalMark::kComma},
      {{"1,5e+06", "2.5", "3,5"}, ',', DecimalMark::kComma},
  };
  for (const auto& c : cases) {
    DecimalMarkCount count;
    for (const std::string& cell : c.cells) count.see(cell);
    EXPECT_EQ(c.expected, count.mark(c.separator)) << c.cells.front();
  }
}

TEST(NumberCellsTest, GroupingReadsWhereItMeansOneNumberOnly) {
  static const struct {
    const char* cell;
    DecimalMark mark;
    const char* text;    // as parseNumber() takes it; empty: refused
    const char* reason;  // the start of the reason
  } cases[] = {
      {"-1.234,5", DecimalMark::kComma, "-1234.5", ""},
      {"12.345.678", DecimalMark::kComma, "12345678", ""},
      {"1,5E+06", DecimalMark::kComma, "1.5E+06", ""},
      {"+1,234,567.25", DecimalMark::kFullStop, "+1234567.25", ""},
      {"#N/A", DecimalMark::kComma, "#N/A", ""},  // parseNumber() refuses it
      {"1.000", DecimalMark::kComma, "",
       "in a file whose numbers have decimal commas, this is digit grouping (1000) or a full "
       "stop (1.000)"},
      {"1,000", DecimalMark::kFullStop, "",
       "in a file whose numbers have full stops, this is digit grouping (1000) or a decimal "
       "comma (1.000)"},
      {"12.5", DecimalMark::kComma, "",
       "a full stop in a file whose numbers have decimal commas; if the spreadsheet's language "
       "writes full stops"},
      {"1,5e+06", DecimalMark::kFullStop, "",
       "a decimal comma in a file whose numbers have full stops; if the spreadsheet's language "
       "writes decimal commas"},
      {"1.2345,6", DecimalMark::kComma, "1.2345,6", ""},  // no grouping: no number
  };
  for (const auto& c : cases) {
    std::string text, reason;
    const bool read = numberText(c.cell, c.mark, &text, &reason);
    EXPECT_EQ(*c.text != '\0', read) << c.cell << ": " << reason;
    if (read)
      EXPECT_EQ(c.text, text) << c.cell;
    else
      EXPECT_EQ(0u, reason.find(c.reason)) << c.cell << ": " << reason;
  }
}

TEST(NumberCellsTest, AMarkReadAsGroupingIsTheLevelsDigitsWithoutIt) {
  EXPECT_TRUE(isMarkReadAsGrouping(13125, 13.125f));
  EXPECT_TRUE(isMarkReadAsGrouping(-13125, -13.125f));
  EXPECT_TRUE(isMarkReadAsGrouping(125, 0.125f));  // LibreOffice in German reads 0.125 so
  EXPECT_FALSE(isMarkReadAsGrouping(15, 1.5f));    // no grouping has one digit behind
  EXPECT_FALSE(isMarkReadAsGrouping(1234567, 1234.567f));  // nor four before
  EXPECT_FALSE(isMarkReadAsGrouping(13125, 13125.0f));
  EXPECT_FALSE(isMarkReadAsGrouping(13126, 13.125f));
}

}  // namespace
}  // namespace plaxit
