// Files of edits as spreadsheets and scripts write them back, read against
// a small level whose texts and numbers provoke them: labels that look like
// numbers, a type that runs into the numbers with a ';' and a TAB in it,
// numbers longer than a spreadsheet shows.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "edits/csv_edits.h"
#include "edits/json_edits.h"
#include "records/record_csv.h"
#include "records/record_json.h"
#include "text/csv_reader.h"
#include "text/number_text.h"
#include "text/text_input.h"
#include "tests/support/level_fixture.h"

namespace plaxit {
namespace {

using testing::RecordBytes;
using Rows = std::vector<std::vector<std::string>>;

// Three records, each there to provoke something. 903307329536 and -0.0012345678 are longer than
// 11 characters, so Excel's General form rounds them. The labels 1e5 and 00123 turn into other
// texts when a spreadsheet takes them for numbers. The é takes two bytes in UTF-8, so a change of
// encoding shows in it. The tests count on these very values: changing one changes the expected
// counts of rounded cells.
std::string fixtureLevel() {
  RecordBytes one;
  one.type = "a;\tb";  // no zero byte: the type runs into the numbers
  one.numbers = {1313.6244f, 903307329536.0f, -0.0012345678f, 0.0f, 90.0f, 0.5f};
  one.label = "1e5";
  RecordBytes two;
  two.numbers = {426.53595f, 12.25f, 7.0f, 0.1f, 180.0f, -3.75f};
  two.label = "00123";
  RecordBytes three;
  three.numbers = {5.0f, 6.5f, 7.125f, 0.0f, 0.0f, 45.0f};
  three.label = "caf\xc3\xa9";
  three.room = "abcdefghijk";
  return testing::kHeader + one.bytes() + two.bytes() + three.bytes();
}

// The records are found in the image, so image must stay declared first: members are initialised
// in the order of their declaration.
struct Level {
  LevelImage image = testing::imageOf(fixtureLevel());
  std::vector<FoundRecord> records = allRecords(image);
};

// Reads until next() returns false. The header row counts as a row like the others, so it comes
// back as rows[0].
Rows rowsOf(const std::string& csv) {
  CsvReader reader(csv);
  Rows rows;
  CsvRow row;
  std::string err;
  while (reader.next(&row, &err)) rows.push_back(row.fields);
  return rows;
}

// Written and read back at once, so tests change cells as plain texts, before any quoting. The
// header is rows[0], which puts record n at rows[n] and on line n + 1 of a saved file.
Rows exported(const Level& level, const CsvForm& form = kCommaCsv) {
  std::ostringstream csv;
  writeCsvHeader(csv, form);
  for (const FoundRecord& found : level.records) writeCsvRow(csv, found, form);
  return rowsOf(csv.str());
}

// The key must be one of kColumns: an unknown one gives 0, the same as the first column.
std::size_t column(std::string_view key) {
  for (std::size_t i = 0; i < std::size(kColumns); ++i)
    if (kColumns[i].key == key) return i;
  return 0;
}

// Columns without a field cannot be edited at all, and the room has a field but holds text. What
// remains are the numbers that a spreadsheet may show rounded.
bool isNumberColumn(std::size_t i) {
  return kColumns[i].field != nullptr && kColumns[i].field->kind != FieldKind::kRoom;
}

// Rows as a spreadsheet saves them: `separator`, cells quoted only where
// they hold it or a quote (LibreOffice's and Excel's default), LF ends.
std::string saved(const Rows& rows, char separator) {
  std::string csv;
  for (const auto& row : rows) {
    for (std::size_t i = 0; i < row.size(); ++i) {
      if (i > 0) csv += separator;
      const std::string& cell = row[i];
      // A line end inside a cell needs quotes too, or the cell would end its row early.
      if (cell.find_first_of(std::string(1, separator) + "\"\r\n") == std::string::npos) {
        csv += cell;
        continue;
      }
      csv += '"';
      // A quote inside a quoted cell is written twice: a"b is saved as "a""b".
      for (char c : cell) csv += c == '"' ? std::string("\"\"") : std::string(1, c);
      csv += '"';
    }
    csv += '\n';
  }
  return csv;
}

// Every number cell through `show`, and a re-typed label ("1e5" read as a
// number shows as 100000, "00123" as 123).
Rows shown(Rows rows, const std::function<std::string(const std::string&)>& show) {
  // Row 0 is the header, whose names are no numbers and must not reach `show`.
  for (std::size_t r = 1; r < rows.size(); ++r) {
    for (std::size_t i = 0; i < rows[r].size(); ++i)
      if (isNumberColumn(i)) rows[r][i] = show(rows[r][i]);
    std::string& label = rows[r][column("label")];
    if (label == "1e5") label = "100000";
    if (label == "00123") label = "123";
  }
  return rows;
}

// The cell must start with a number, or std::stod throws. The longest text fits the 64 characters:
// a float has at most 39 digits before the point, so %.8f gives 49 with the sign and the point.
std::string printed(const char* format, const std::string& cell) {
  char text[64];
  std::snprintf(text, sizeof text, format, std::stod(cell));
  return text;
}

// Excel's General form of a number cell: as written when it fits 11
// characters, else rounded to fit.
std::string general(const std::string& cell) {
  if (cell.size() <= 11 || cell == "nan") return cell;
  const double value = std::stod(cell);
  // 903307329536 has 12 digits, so it becomes 9.03307E+11, which is 11 characters long again.
  if (std::fabs(value) >= 1e11) {
    std::string text = printed("%.5E", cell);
    return text;
  }
  // -0.0012345678 becomes -0.00123457. Zeros at the end are dropped, as General shows none.
  std::string text = printed("%.8f", cell);
  while (text.back() == '0') text.pop_back();
  return text;
}

// Works on its own copy and leaves an exponent as it is: 9.03307E+11 becomes 9,03307E+11.
std::string decimalComma(std::string cell) {
  for (char& c : cell)
    if (c == '.') c = ',';
  return cell;
}

// One short text for a whole list of edits, such as "2 x=500;", so that a test compares number,
// field, value and order at once. An edit of the room shows its field name only. No edits give an
// empty text.
std::string describe(const std::vector<RecordEdit>& edits) {
  std::string text;
  for (const RecordEdit& edit : edits) {
    text += std::to_string(edit.number) + " " + std::string(edit.field->name);
    if (edit.field->kind != FieldKind::kRoom) text += "=" + shortestNumber(edit.value);
    text += ";";
  }
  return text;
}

// Each case is one way a program saves the same edit. The bytes are decoded once, then read under
// all three treatments of rounded cells: refused, kept as the level has them, or taken as written.
// Only the edit of record 2 may come out, unless rounded cells are taken as written.
TEST(EditRowsTest, SpreadsheetsSavedFilesChangeOnlyTheEditedCells) {
  const Level level;
  // The user's edit, made in the spreadsheet: record 2's x to 500.
  auto edited = [](Rows rows, const std::string& x) {
    // rows[0] is the header, so index 2 is record 2. The 500 has no decimal mark and reads the
    // same in every case.
    rows[2][column("x")] = x;
    return rows;
  };
  const Rows comma = exported(level);
  // These cells have decimal commas. Saved with ',' between the cells, each such number gets
  // quotes, which is what the de-DE case needs.
  const Rows semicolon = exported(level, kSemicolonCsv);
  // Puts a zero byte after each byte, which is little-endian UTF-16 for ASCII. The two bytes of
  // record 3's é become two letters this way, and the file must still read with the one edit.
  auto utf16 = [](const std::string& text, bool mark) {
    std::string out = mark ? "\xFF\xFE" : "";
    for (char c : text) {
      out += c;
      out += '\0';
    }
    return out;
  };
  const struct {
    const char* how;
    std::string bytes;
    // An empty text means that no cell is rounded; `rounded` below is taken from it and decides
    // what all three readings must give.
    const char* rounded;  // the refusal's first line, if any
  } cases[] = {
      {"LibreOffice en-US, default separators, labels re-typed",
       saved(shown(edited(comma, "500"), [](const std::string& c) { return c; }), ','), ""},
      {"LibreOffice de-DE, default separators: comma-separated, decimal commas quoted",
       saved(shown(edited(semicolon, "500"), [](const std::string& c) { return c; }), ','),
       ""},
      {"Excel, General format", saved(shown(edited(comma, "500"), general), ','),
       "2 number cells may be display rounding"},
      {"Excel in a decimal-comma locale, General format",
       "\xEF\xBB\xBF" + saved(shown(edited(comma, "500"),
                                    [](const std::string& c) { return decimalComma(general(c)); }),
                              ';'),
       "2 number cells may be display rounding"},
      {"a number format of 2 decimals on every number column",
       saved(shown(edited(comma, "500.00"),
                   [](const std::string& c) {
                     // Two decimals change three cells: 1313.6244, -0.0012345678 and 7.125. The
                     // others, such as 0.10 or 12.25, still read as the level's floats, and
                     // 426.53595 is not counted because the edit replaced it with 500.00.
                     return c == "nan" ? c : printed("%.2f", c);
                   }),
             ','),
       "3 number cells may be display rounding"},
      {"TAB-separated UTF-8", saved(edited(comma, "500"), '\t'), ""},
      {"Unicode Text: UTF-16 with a byte-order mark, TAB-separated",
       utf16(saved(edited(comma, "500"), '\t'), true), ""},
      {"UTF-16 without a byte-order mark (cmd /u)", utf16(saved(edited(comma, "500"), ','), false),
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    std::string text, err;
    ASSERT_TRUE(decodedFileText(c.bytes, &text, &err)) << err;
    const bool rounded = *c.rounded != '\0';
    // Asked: refused where any cell may be rounding, naming the cells.
    EditsRead read;
    EXPECT_EQ(!rounded, editsFromCsv(text, level.records, RoundedCells::kRefuse, &read, &err));
    if (rounded) {
      // Finding the text at position 0 means that err starts with it. The cells themselves follow
      // on lines of their own, which the next check looks for.
      EXPECT_EQ(0u, err.find(c.rounded)) << err;
      EXPECT_NE(std::string::npos, err.find("\nline ")) << err;
    } else {
      EXPECT_EQ("2 x=500;", describe(read.edits));
    }
    // Kept: the user's edit alone, and a note where cells were kept.
    read = EditsRead();
    ASSERT_TRUE(editsFromCsv(text, level.records, RoundedCells::kKeep, &read, &err)) << err;
    EXPECT_EQ("2 x=500;", describe(read.edits));
    // The note must be there exactly when cells were rounded: a note on a file without rounding
    // fails as well.
    EXPECT_EQ(rounded, std::any_of(read.notes.begin(), read.notes.end(), [](const auto& note) {
                return note.find("may be display rounding") != std::string::npos;
              }));
    // As written, the rounded cells are edits too.
    read = EditsRead();
    ASSERT_TRUE(editsFromCsv(text, level.records, RoundedCells::kAsWritten, &read, &err)) << err;
    // Without rounding, 500 stays the only edit even here; with it, the rounded cells join it, so
    // there must be more than one.
    EXPECT_EQ(rounded, read.edits.size() > 1) << describe(read.edits);
  }
}

// A file is either refused with a message that names the cause, or read without any edit. The
// cases differ in what a row offers as proof of its record: a current fingerprint, one of 1.1.0,
// or only a label.
TEST(EditRowsTest, WhatARowCannotSayIsNamedAsWhatItIs) {
  const Level level;
  Rows rows = exported(level);
  auto withCell = [&rows](std::size_t row, std::string_view key, std::string cell) {
    Rows changed = rows;
    changed[row][column(key)] = std::move(cell);
    return saved(changed, ',');
  };
  // Three columns only: number, label and x, so index 1 is the label in the cases below. With no
  // fingerprint in the row, the label is what ties it to its record.
  Rows without_fingerprint;
  for (const auto& row : rows)
    without_fingerprint.push_back({row[column("number")], row[column("label")], row[column("x")]});
  Rows twice = rows;
  twice.push_back(rows[2]);
  twice.back()[column("x")] = "7";
  Rows same_twice = rows;
  same_twice.push_back(rows[2]);
  const struct {
    const char* what;
    std::string csv;
    const char* error;  // empty: read without error
  } cases[] = {
      {"a type cell split by a second separator",
       [&] {
         Rows r = rows;
         // One more cell after the type gives the row 16 against the header's 15, as happens when
         // a separator inside the type splits it.
         r[2].insert(r[2].begin() + static_cast<std::ptrdiff_t>(column("type")) + 1, "b");
         return saved(r, ',');
       }(),
       "line 3 has 16 cells, the header 15: the file was probably opened with more than one "
       "separator ticked"},
      {"a label re-encoded, no fingerprint",
       [&] {
         Rows r = without_fingerprint;
         // The é's bytes C3 A9, each taken for a letter of its own and written as UTF-8 again. The
         // label can still be recognised as garbled, so the message blames the encoding and not
         // the record.
         r[3][1] = "caf\xc3\x83\xc2\xa9";
         return saved(r, ',');
       }(),
       "line 4, column label: the file's encoding lost the text of object 3's label"},
      {"a re-typed label, no fingerprint",
       [&] {
         Rows r = without_fingerprint;
         // What a spreadsheet makes of 1e5. No encoding turns one into the other, so the row
         // counts as describing another object.
         r[1][1] = "100000";
         return saved(r, ',');
       }(),
       "line 2: object 1 of the level is not what this row describes (its label differs)"},
      {"a fingerprint of 1.1.0, offset and label checked",
       withCell(2, "fingerprint", olderFingerprint(level.records[1])), ""},
      {"a fingerprint of 1.1.0 without offset or label",
       "number,fingerprint,x\n2," + olderFingerprint(level.records[1]) + ",7\n",
       "line 2: the fingerprint is of plaxit-list 1.1.0, which covers neither the offset nor "
       "the label"},
      {"a stale fingerprint", withCell(2, "fingerprint", "x000000000000"),
       "line 3: object 2 of the level is not what this row describes (its fingerprint differs)"},
      {"two rows for one record that differ", saved(twice, ','),
       "line 3 and line 5 both stand for object 2 with different changes"},
      {"two rows for one record that say the same", saved(same_twice, ','), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EditsRead read;
    std::string err;
    const bool ok = editsFromCsv(c.csv, level.records, RoundedCells::kRefuse, &read, &err);
    if (*c.error == '\0') {
      EXPECT_TRUE(ok) << err;
      EXPECT_EQ("", describe(read.edits));
    } else {
      EXPECT_FALSE(ok);
      // Only the start is compared; a message may go on after it.
      EXPECT_EQ(0u, err.find(c.error)) << err;
    }
  }
}

// The two records share bytes, so edits that are fine one by one can clash. What counts is whether
// two rows want different values in the same byte, not whether the records overlap.
TEST(EditRowsTest, OverlappingRecordsMayNotWriteOneByteTwoWays) {
  // An "OBJE" over the holder's rx (offset 24) starts a record inside it:
  // the inner record's y (offset 36) is the first bytes of the holder's
  // room; its own room and label follow the holder.
  RecordBytes holder;
  holder.room = "abcdefghijk";
  // The length 4 is needed: without it the text would end at the first zero byte, and the inner
  // record would lose the ends of its room and label.
  std::string bytes = testing::kHeader + holder.bytes() + "zz" + std::string("r\0l\0", 4);
  // Replaces four bytes by four, so nothing behind them moves and the offsets above hold.
  bytes.replace(24, 4, "OBJE");
  LevelImage image = testing::imageOf(bytes);
  const std::vector<FoundRecord> records = allRecords(image);
  ASSERT_EQ(2u, records.size());
  // An empty argument stands for the cell the level has now, so a row asks only for the changes a
  // call names. n counts from 1, as the number column does.
  auto row = [&](int n, const std::string& x, const std::string& y, const std::string& room) {
    const FoundRecord& found = records[static_cast<std::size_t>(n - 1)];
    return std::to_string(n) + "," + recordFingerprint(found) + "," +
           (x.empty() ? csvCell(found, Column::kX) : x) + "," +
           (y.empty() ? csvCell(found, Column::kY) : y) + "," +
           (room.empty() ? csvCell(found, Column::kRoom) : room) + "\n";
  };
  const std::string header = "number,fingerprint,x,y,room\n";
  EditsRead read;
  std::string err;
  // The holder starts at offset 4, so its x is at 12 to 15, clear of the inner y at 36. Row 1
  // repeats the holder's old room, which is no change and so no clash, though the inner y is
  // written into it.
  EXPECT_TRUE(editsFromCsv(header + row(1, "9", "", "") + row(2, "", "8", ""), records,
                           RoundedCells::kRefuse, &read, &err))
      << err;
  EXPECT_EQ("1 x=9;2 y=8;", describe(read.edits));
  read = EditsRead();
  // Now both rows write offset 36: the holder's room wants the 'g' of gablegarden there, the inner
  // y the first byte of the float 8.
  EXPECT_FALSE(editsFromCsv(header + row(1, "", "", "gablegarden") + row(2, "", "8", ""),
                            records, RoundedCells::kRefuse, &read, &err));
  EXPECT_EQ(0u, err.find("line 2 and line 3 change objects 1 and 2, which overlap, and write the "
                         "byte at offset 36 two ways"))
      << err;
}

// JSON goes through the same checks as CSV (fingerprint, offset, label, contradicting rows), but
// its messages say "entry" where a CSV's say "line". Errors of syntax give line and column
// instead.
TEST(EditRowsTest, JsonRowsReadAsTheCsvRows) {
  const Level level;
  // The listing itself is the first case: read back unchanged, it must give no edits.
  std::ostringstream listed;
  JsonRecordWriter writer(listed);
  for (const FoundRecord& found : level.records) writer.write(found);
  writer.finish();
  const std::string fingerprint = recordFingerprint(level.records[1]);
  const struct {
    const char* what;
    std::string json;
    // One column for both outcomes: after "error: " comes the start of the message, anything else
    // is the text from describe(), and an empty text means no edits. Columns are counted in
    // letters: the five Cyrillic letters take ten bytes, so the '}' is at column 19, not 24.
    const char* edits_or_error;
  } cases[] = {
      {"as listed", listed.str(), ""},
      {"a subset of keys, the number as a double rounded once",
       "[{\"number\":2,\"fingerprint\":\"" + fingerprint +
           "\",\"x\":526.53595,\"room\":\"hangar\",\"label\":\"anything\"}]",
       "2 x=526.53595;"},
      {"the strings of the values that are no numbers",
       "[{\"number\":2,\"y\":\"-inf\",\"z\":\"nan\"}]", "2 y=-inf;2 z=nan;"},
      {"an unknown key", "[{\"number\":2,\"xx\":1}]",
       "error: entry 1, key 'xx': unknown key"},
      {"a stale fingerprint", "[{\"number\":2,\"fingerprint\":\"h000000000000\",\"x\":1}]",
       "error: entry 1: object 2 of the level is not what this row describes"},
      {"an offset and a label, checked as a CSV's",
       "[{\"number\":2,\"offset\":" + csvCell(level.records[1], Column::kOffset) +
           ",\"label\":\"00123\",\"tag\":\"OBJE\",\"name\":null,\"inside\":null,\"x\":1}]",
       "2 x=1;"},
      {"an offset that differs", "[{\"number\":2,\"offset\":4,\"x\":1}]",
       "error: entry 1: object 2 of the level is not what this row describes (its offset "
       "differs)"},
      {"a label that differs, no fingerprint", "[{\"number\":2,\"label\":\"123\",\"x\":1}]",
       "error: entry 1: object 2 of the level is not what this row describes (its label "
       "differs)"},
      {"two objects for one record that differ", "[{\"number\":2,\"x\":1},{\"number\":2,\"x\":2}]",
       "error: entry 1 and entry 2 both stand for object 2 with different changes"},
      {"a number beyond a float", "[{\"number\":2,\"x\":1e39}]",
       "error: entry 1, column x: '9.9999999999999994e+38': the number is too large"},
      {"a stream of objects, as jq's .[] writes them",
       "{\"number\":2,\"x\":1}\n{\"number\":3,\n \"x\":2}", "2 x=1;3 x=2;"},
      {"neither an array nor objects", "7",
       "error: line 1, column 1: the JSON is not an array of objects"},
      {"a column counted in letters", "[{\"label\":\"\xd1\x81\xd0\xba\xd0\xbb\xd0\xb0\xd0\xb4\",}]",
       "error: line 1, column 19: '}' where a key (a text in quotes) was expected"},
      {"an error in a stream", "{\"number\":2}\n{\"number\":3,\n \"x\":}",
       "error: line 3, column 6: '}' where a value was expected"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EditsRead read;
    std::string err;
    const bool ok = editsFromJson(c.json, level.records, &read, &err);
    const std::string expected = c.edits_or_error;
    if (expected.rfind("error: ", 0) == 0) {
      EXPECT_FALSE(ok);
      // The prefix "error: " has 7 characters and belongs to the table only, so it is cut off
      // before comparing.
      EXPECT_EQ(0u, err.find(expected.substr(7))) << err;
    } else {
      EXPECT_TRUE(ok) << err;
      EXPECT_EQ(expected, describe(read.edits));
    }
  }
}

// A text that differs does not stop a row whose fingerprint matches: the edit of x is taken and
// the difference goes into a note.
TEST(EditRowsTest, JsonTextsThatDifferAreNamedAsTheCsvs) {
  const Level level;
  const std::string fingerprint = recordFingerprint(level.records[1]);
  EditsRead read;
  std::string err;
  ASSERT_TRUE(editsFromJson("{\"number\":2,\"fingerprint\":\"" + fingerprint +
                                "\",\"label\":\"'00123\",\"room\":\"hangar\",\"x\":1}",
                            level.records, &read, &err))
      << err;
  EXPECT_EQ("2 x=1;", describe(read.edits));
  // A JSON text has no guard quote to strip: '00123 is another label.
  ASSERT_EQ(1u, read.notes.size());
  // One cell only: the room in the entry is the level's own and is not counted.
  EXPECT_EQ(0u, read.notes[0].find("1 text cell differs from the level, at entry 1, column "
                                   "label: ''00123' (the level has '00123')"))
      << read.notes[0];
}

TEST(EditRowsTest, UnicodeTextThatEndsInTheMiddleOfALetterIsRefused) {
  std::string text, err;
  // The lengths keep the zero bytes in the strings. Both are odd, 7 with the byte-order mark and 5
  // without, so the last letter has only half of its two bytes.
  for (const std::string& bytes : {std::string("\xFF\xFEn\0u\0m", 7), std::string("n\0u\0m", 5)}) {
    EXPECT_FALSE(decodedFileText(bytes, &text, &err));
    EXPECT_EQ(0u, err.find("the file ends in the middle of a UTF-16 letter")) << err;
  }
  // Here the zero comes first in each pair: big-endian, recognised without a mark.
  ASSERT_TRUE(decodedFileText(std::string("\0n\0u", 4), &text, &err));
  EXPECT_EQ("nu", text);
}

}  // namespace
}  // namespace plaxit
