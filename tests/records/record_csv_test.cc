// Tests of records as CSV for spreadsheets (records/record_csv.h).
#include "records/record_csv.h"

#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "text/csv_reader.h"
#include "level/record_scan.h"
#include "tests/support/level_fixture.h"

namespace plaxit {
namespace {

using testing::imageOf;
using testing::kHeader;
using testing::RecordBytes;

// The CSV of every record of `level`, written as plaxit-list writes it.
std::string csvOf(const std::string& level, TerminalKind kind = TerminalKind::kNone) {
  LevelImage image = imageOf(level);
  std::ostringstream csv;
  writeCsvHeader(csv);
  RecordScan scan(image);
  while (auto found = scan.next()) writeCsvRow(csv, *found, kCommaCsv, kind);
  return csv.str();
}

// The reader's next() returns false both at the end of the text and at an error, so err is checked
// after the loop; without that, broken quoting would only look like fewer rows. No separator is
// passed in: the reader finds it in the header, so the same helper serves the comma and the
// semicolon form.
std::vector<std::vector<std::string>> rowsOf(const std::string& csv) {
  CsvReader reader(csv);
  std::vector<std::vector<std::string>> rows;
  CsvRow row;
  std::string err;
  while (reader.next(&row, &err)) rows.push_back(row.fields);
  EXPECT_EQ("", err);
  return rows;
}

TEST(RecordCsvTest, ReadsBackAsTheRecordsStand) {
  // The label holds quotes, a comma and a semicolon, the room a line break and the type quotes.
  // The fields come back whole only if they are quoted and their inner quotes doubled.
  RecordBytes awkward;
  awkward.label = "a \"quoted\", label;";
  awkward.room = "two\r\nlines";
  awkward.type = "\"x\"";
  const std::string csv = csvOf(kHeader + awkward.bytes() + testing::model().bytes());
  const auto rows = rowsOf(csv);
  ASSERT_EQ(3u, rows.size());
  EXPECT_EQ((std::vector<std::string>{"number", "offset", "tag", "label", "room", "type",
                                      "name", "x", "y", "z", "rx", "ry", "rz", "inside",
                                      "fingerprint"}),
            rows[0]);
  // Columns 2 to 6 run from tag to name. The three-byte type comes back without the zero byte that
  // pads it to four in the level, and the name is empty because bytes() writes one for "MODL"
  // records only.
  EXPECT_EQ((std::vector<std::string>{"OBJE", awkward.label, awkward.room, awkward.type, ""}),
            std::vector<std::string>(rows[1].begin() + 2, rows[1].begin() + 7));
  // Numbers read back as the very floats.
  EXPECT_EQ((std::vector<std::string>{"1.5", "-2", "1000", "0", "90", "-0.25"}),
            std::vector<std::string>(rows[2].begin() + 7, rows[2].begin() + 13));
  EXPECT_EQ("h", rows[1][14].substr(0, 1));
  EXPECT_EQ(13u, rows[1][14].size());
  EXPECT_NE(rows[1][14], rows[2][14]);
  // Lines end in CR LF on every system, here three and the room's own.
  std::size_t line_ends = 0;
  for (std::size_t at = csv.find("\r\n"); at != std::string::npos; at = csv.find("\r\n", at + 2))
    ++line_ends;
  EXPECT_EQ(4u, line_ends);
}

TEST(RecordCsvTest, NoTextCanActInASpreadsheetOrATerminal) {
  // Both expected forms are what a CSV reader gets back, after quoting is undone. A first
  // character of =, +, -, @, tab or CR gets an apostrophe before it, and so does a leading
  // apostrophe, which keeps "'+1" in a level apart from a guarded "+1". Backslashes are doubled so
  // that a written \xE9 can only mean a raw byte. Control characters stay in a file but turn into
  // one '?' each on a terminal, where the two bytes C2 9B count as one character.
  static const struct {
    const char* label;
    std::string text;
    std::string cell;           // to a file
    std::string on_terminal;    // to a terminal
  } cases[] = {
      {"a formula", "=HYPERLINK(\"http://x\",\"click\")", "'=HYPERLINK(\"http://x\",\"click\")",
       "'=HYPERLINK(\"http://x\",\"click\")"},
      {"plus", "+1", "'+1", "'+1"},
      {"minus", "-1+2", "'-1+2", "'-1+2"},
      {"at", "@SUM(A1)", "'@SUM(A1)", "'@SUM(A1)"},
      {"tab", "\tx", "'\tx", "'?x"},
      {"carriage return", "\rx", "'\rx", "'?x"},
      {"inside is harmless", "a=b", "a=b", "a=b"},
      {"a byte that is not UTF-8", "Caf\xe9", "Caf\\xE9", "Caf\\xE9"},
      {"a backslash", "C:\\x", "C:\\\\x", "C:\\\\x"},
      {"a quote in front", "'x", "''x", "''x"},
      {"escape sequences", "a\x1b[2J\xc2\x9b", "a\x1b[2J\xc2\x9b", "a?[2J?"},
  };
  for (const auto& c : cases) {
    RecordBytes record;
    record.label = c.text;
    const std::string level = kHeader + record.bytes();
    // Row 0 is the header and column 3 the label. Leaving out the kind means TerminalKind::kNone,
    // which gives the form for a file.
    EXPECT_EQ(c.cell, rowsOf(csvOf(level))[1][3]) << c.label;
    EXPECT_EQ(c.on_terminal, rowsOf(csvOf(level, TerminalKind::kUtf8))[1][3]) << c.label;
  }
}

TEST(RecordCsvTest, TheSemicolonFormOpensInADecimalCommaSpreadsheet) {
  RecordBytes record = testing::model();
  record.label = "a;b,c";
  LevelImage image = imageOf(kHeader + record.bytes());
  std::ostringstream csv;
  writeCsvHeader(csv, kSemicolonCsv);
  RecordScan scan(image);
  while (auto found = scan.next()) writeCsvRow(csv, *found, kSemicolonCsv);
  const std::string text = csv.str();
  EXPECT_EQ(0u, text.find("\xEF\xBB\xBFnumber;offset;tag;label;"));
  // A number with a decimal comma is quoted even though ';' separates the fields, while -2 and
  // 1000 stay bare. The empty field before the h is the inside column.
  EXPECT_NE(std::string::npos, text.find(";\"a;b,c\";hangar;jet;spit01;\"1,5\";-2;1000;0;90;\"-0,25\";;h"))
      << text;
  const auto rows = rowsOf(text);
  ASSERT_EQ(2u, rows.size());
  EXPECT_EQ("a;b,c", rows[1][3]);
}

}  // namespace
}  // namespace plaxit
