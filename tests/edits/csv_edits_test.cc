// Tests of edits read from a CSV (edits/csv_edits.h).
#include "edits/csv_edits.h"

#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "text/csv_reader.h"
#include "records/record_csv.h"
#include "tests/support/example_level.h"
#include "tests/support/level_fixture.h"

namespace plaxit {
namespace {

using testing::exampleLevel;
using testing::imageOf;

using Rows = std::vector<std::vector<std::string>>;

// The edits of `csv`, appended to *edits.
bool editsFromCsv(std::string_view csv, const std::vector<FoundRecord>& records,
                  std::vector<RecordEdit>* edits, std::string* err) {
  EditsRead read;
  const bool ok = plaxit::editsFromCsv(csv, records, RoundedCells::kRefuse, &read, err);
  edits->insert(edits->end(), read.edits.begin(), read.edits.end());
  return ok;
}

// The example level's CSV as plaxit-list writes it, as rows of cells.
Rows exportedRows(LevelImage& image) {
  std::ostringstream csv;
  writeCsvHeader(csv);
  for (const FoundRecord& found : allRecords(image)) writeCsvRow(csv, found);
  const std::string text = csv.str();
  CsvReader reader(text);
  Rows rows;
  CsvRow row;
  std::string err;
  while (reader.next(&row, &err)) rows.push_back(row.fields);
  return rows;
}

// `rows` written back as a spreadsheet would: with `separator`, quoting
// every cell, with LF line ends.
std::string written(const Rows& rows, char separator = ',') {
  std::string csv;
  for (const auto& row : rows) {
    for (std::size_t i = 0; i < row.size(); ++i) {
      if (i > 0) csv += separator;
      csv += '"';
      for (char c : row[i]) csv += c == '"' ? std::string("\"\"") : std::string(1, c);
      csv += '"';
    }
    csv += '\n';
  }
  return csv;
}

std::string describe(const std::vector<RecordEdit>& edits) {
  std::string text;
  for (const RecordEdit& edit : edits) {
    text += std::to_string(edit.number) + " " + std::string(edit.field->name) + "=";
    text += edit.field->kind == FieldKind::kRoom ? "gablegarden" : std::to_string(edit.value);
    text += " (" + edit.source + ");";
  }
  return text;
}

std::size_t column(std::string_view key) {
  for (std::size_t i = 0; i < std::size(kColumns); ++i)
    if (kColumns[i].key == key) return i;
  return 0;
}

TEST(CsvEditsTest, AnUntouchedCsvChangesNothing) {
  LevelImage image = imageOf(exampleLevel());
  const std::vector<FoundRecord> records = allRecords(image);
  Rows rows = exportedRows(image);
  std::ostringstream exact;
  writeCsvHeader(exact);
  for (const FoundRecord& found : records) writeCsvRow(exact, found);
  // As written, and as a spreadsheet rewrites numbers that it shows.
  Rows respelled = rows;
  respelled[5][column("z")] = "1500000";
  respelled[5][column("x")] = "1.00000E-4";
  respelled[3][column("rz")] = "180.000";
  for (const std::string& csv : {exact.str(), written(rows), written(respelled)}) {
    std::vector<RecordEdit> edits;
    std::string err;
    ASSERT_TRUE(editsFromCsv(csv, records, &edits, &err)) << err;
    EXPECT_EQ("", describe(edits));
  }
}

TEST(CsvEditsTest, ChangedCellsBecomeEdits) {
  LevelImage image = imageOf(exampleLevel());
  const std::vector<FoundRecord> records = allRecords(image);
  Rows rows = exportedRows(image);
  rows[2][column("y")] = "10.5";
  rows[2][column("room")] = "gablegarden";
  rows[5][column("x")] = "12";
  std::vector<RecordEdit> edits;
  std::string err;
  ASSERT_TRUE(editsFromCsv(written(rows), records, &edits, &err)) << err;
  // Row by row; in a row, in the order of the columns plaxit-list writes.
  const std::string expected =
      "2 room=gablegarden (line 3, column room);2 y=10.500000 (line 3, column y);"
      "5 x=12.000000 (line 6, column x);";
  EXPECT_EQ(expected, describe(edits));

  // The same from a German spreadsheet: ";", decimal commas, a byte-order
  // mark, columns in another order and one of the user's own, only some
  // columns, no fingerprint.
  Rows german;
  for (const auto& row : rows) {
    std::vector<std::string> cells = {row[column("x")], row[column("number")], "notes",
                                      row[column("y")], row[column("room")]};
    for (std::string& cell : cells)
      for (char& c : cell)
        if (c == '.') c = ',';
    german.push_back(cells);
  }
  edits.clear();
  ASSERT_TRUE(editsFromCsv("\xEF\xBB\xBF" + written(german, ';'), records, &edits, &err)) << err;
  EXPECT_EQ(expected, describe(edits));
}

TEST(CsvEditsTest, RowsThatCannotBeUsedAreRefusedByLineAndColumn) {
  LevelImage image = imageOf(exampleLevel());
  const std::vector<FoundRecord> records = allRecords(image);
  static const struct {
    std::size_t row;
    const char* key;
    const char* cell;
    const char* message;
  } cases[] = {
      {2, "y", "ten", "line 3, column y: 'ten': it is not a number"},
      {2, "y", "1e39", "line 3, column y: '1e39': the number is too large for a float"},
      {2, "y", "", "line 3, column y: '': it is not a number"},
      {1, "room", "gablegarden", "line 2, column room: object 1's room has 6 letters; only a "
                                 "room of 11 letters can become gablegarden"},
      {2, "number", "9", "line 3, column number: '9' is no object of the level (it has 5)"},
      {2, "number", "two", "line 3, column number: 'two' is no object of the level (it has 5)"},
      {2, "fingerprint", "h000000000000",
       "line 3: object 2 of the level is not what this row describes (its fingerprint differs)"},
      {2, "offset", "60", "line 3: object 2 of the level is not what this row describes (its "
                          "offset differs)"},
      {2, "tag", "OBJE", "line 3: object 2 of the level is not what this row describes (its tag "
                         "differs)"},
  };
  for (const auto& c : cases) {
    Rows rows = exportedRows(image);
    rows[c.row][column(c.key)] = c.cell;
    std::vector<RecordEdit> edits;
    std::string err;
    EXPECT_FALSE(editsFromCsv(written(rows), records, &edits, &err)) << c.message;
    EXPECT_EQ(0u, err.find(c.message)) << err;
  }
  std::vector<RecordEdit> edits;
  std::string err;
  EXPECT_FALSE(editsFromCsv("label,x\n", records, &edits, &err));
  EXPECT_EQ(0u, err.find("line 1: no column named number")) << err;
  EXPECT_FALSE(editsFromCsv("number,x,x\n", records, &edits, &err));
  EXPECT_EQ("line 1: the column x stands twice", err);
  // A decimal comma in a file separated by commas makes two cells.
  EXPECT_FALSE(editsFromCsv("number,x\n2,4,5\n", records, &edits, &err));
  EXPECT_EQ("line 2 has 3 cells, the header 2: the file was probably opened with more than one "
            "separator ticked",
            err);
  EXPECT_FALSE(editsFromCsv("number,x,y\n2,4\n", records, &edits, &err));
  EXPECT_EQ(0u, err.find("line 2: the row has 2 cells, the first line names 3 columns")) << err;
  // A huge cell is cut in the message.
  EXPECT_FALSE(editsFromCsv("number,x\n2," + std::string(100000, '9') + "x\n", records, &edits,
                            &err));
  EXPECT_LT(err.size(), 300u) << err;
  // Texts read as plaxit-list wrote them: cells saved in Windows-1252
  // (Excel's "CSV"), and texts whose guard against formulas (plaxit-list
  // wrote the label =x as '=x) is gone, or stands where none was.
  static const struct {
    const char* label;
    const char* room;
    const char* cells;  // number, label, room
  } texts[] = {
      {"caf\xc3\xa9", "hangar", "1,caf\xe9,hangar"},
      {"=x", "hangar", "1,=x,hangar"},
      {"=x", "hangar", "1,'=x,hangar"},
      {"x", "hangar", "1,'x,hangar"},
      {"crate", "+r", "1,crate,+r"},
  };
  for (const auto& c : texts) {
    testing::RecordBytes record;
    record.label = c.label;
    record.room = c.room;
    LevelImage text_image = imageOf(testing::kHeader + record.bytes());
    edits.clear();
    ASSERT_TRUE(editsFromCsv(std::string("number,label,room,x\n") + c.cells + ",7\n",
                             allRecords(text_image), &edits, &err))
        << c.cells << ": " << err;
    EXPECT_EQ("1 x=7.000000 (line 2, column x);", describe(edits)) << c.cells;
  }
  // Empty cells a spreadsheet adds at the end, and spaces around a name in
  // the first line, are taken as meant.
  edits.clear();
  ASSERT_TRUE(editsFromCsv("number, x \n2,7,,\n", records, &edits, &err)) << err;
  EXPECT_EQ("2 x=7.000000 (line 2, column x);", describe(edits));
  EXPECT_FALSE(editsFromCsv("", records, &edits, &err));
  EXPECT_FALSE(editsFromCsv("number,x\n2,\"5\n", records, &edits, &err));
  EXPECT_EQ("line 2: a quoted field has no closing quote", err);
}

TEST(CsvEditsTest, AStaleCsvCannotUndoLaterEdits) {
  // Exported, then the level changed (a chained plaxit-set -o call): the
  // old rows no longer describe it, whatever cell the user changed.
  LevelImage image = imageOf(exampleLevel());
  Rows before = exportedRows(image);
  std::vector<FoundRecord> records = allRecords(image);
  records[1].record.setPosition(Axis::kY, 10.5f);
  before[2][column("x")] = "7";
  std::vector<RecordEdit> edits;
  std::string err;
  EXPECT_FALSE(editsFromCsv(written(before), records, &edits, &err));
  EXPECT_EQ(0u, err.find("line 3: object 2 of the level is not what this row describes (its "
                         "fingerprint differs)"))
      << err;
  // A CSV made by hand, without the fingerprint, is applied as it stands.
  Rows by_hand;
  for (const auto& row : before) by_hand.push_back({row[column("number")], row[column("x")]});
  edits.clear();
  ASSERT_TRUE(editsFromCsv(written(by_hand), records, &edits, &err)) << err;
  EXPECT_EQ("2 x=7.000000 (line 3, column x);", describe(edits));
}

}  // namespace
}  // namespace plaxit
