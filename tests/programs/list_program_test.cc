// Tests of plaxit-list (programs/list_program.h).
#include "programs/list_program.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <limits>
#include <sstream>
#include <vector>

#include <gtest/gtest.h>

#include "text/utf8_text.h"
#include "level/little_endian.h"
#include "programs/map_program.h"
#include "programs/set_program.h"
#include "tests/support/example_level.h"
#include "tests/support/level_fixture.h"
#include "tests/support/program_run.h"
#include "tests/support/temp_dir.h"

namespace plaxit {
namespace {

using testing::exampleLevel;
using testing::kHeader;
using testing::readFile;
using testing::RecordBytes;
using testing::TempDir;
using testing::writeFile;

using Listed = testing::Ran;

// Runs listProgram through runWith and returns what it left behind: the exit status, the text on
// standard output and the text on standard error. The kind defaults to kNone, so a test sees the
// bytes as a file or pipe would get them, unless it passes a terminal kind to check what is shown
// on a screen.
Listed list(const std::vector<std::string>& args, TerminalKind kind = TerminalKind::kNone) {
  return testing::runWith(listProgram, args, "", kind);
}

// The whole expected output, compared byte for byte, so a change in a column's width, order or
// rounding shows here. The numbers of record 4 can be worked out from record 3's label: after MODL
// at 169 and the type rada come 24 letters, rABC to TUVW, read as six little-endian floats. The
// bytes of "rABC" are 0x43424172, which is 194.256 in the table's six digits, and the XYZ left
// over becomes the room.
const char kExampleListing[] =
    "#  offset  tag   label                                      room         type  name            x        y           z           rx           ry           rz  inside\n"
    "1       8  OBJE  fuel_crate                                 hangar       box                  10        0       -25.5            0            0            0\n"
    "2      59  MODL  spitfire_1                                 east_runway  jet   spitfire    120.5       30        1000            0           90            0\n"
    "3     125  OBJE  decoy_MODLradarABCDEFGHIJKLMNOPQRSTUVWXYZ  tower        sign                 -4     2.25         0.5            0            0          180\n"
    "4     169  MODL  ops                                        XYZ          rada  inner     194.256  50757.3  1.3257e+07  3.46117e+09  9.03307e+11  2.35662e+14  inside #3\n"
    "5     215  MODL  jeep_2                                     garage       car   willys     0.0001       -7     1.5e+06           45            0       -12.75\n";

TEST(ListProgramTest, ListsTheExampleLevelInWalkOrder) {
  // Record 4 starts at the "MODL" inside record 3's label: its fixed bytes
  // are label letters, and its type is the four of them in the type field
  // (plaxit's walk shows the text that runs on into the numbers).
  TempDir dir;
  writeFile(dir.file("dock.level"), exampleLevel());
  const Listed listed = list({dir.file("dock.level")});
  EXPECT_EQ(0, listed.status);
  EXPECT_EQ("", listed.err);
  EXPECT_EQ(kExampleListing, listed.out);
  // The folder still holds just the level: listing leaves no other file beside it.
  EXPECT_EQ("dock.level\n", dir.listing());
}

// The cases show that a word matches part of a text, in either case, and that label, room, type
// and name are all searched. The "r" case finds a match in each of the five records, so a word
// that keeps the whole listing is covered as well.
TEST(ListProgramTest, AWordKeepsTheRecordsThatMentionIt) {
  TempDir dir;
  writeFile(dir.file("dock.level"), exampleLevel());
  static const struct {
    const char* word;
    // The first column of the rows that must remain, in listing order. An empty list stands for no
    // match, which leaves the heading and gives status 1.
    std::vector<std::string> numbers;
  } cases[] = {
      {"SPIT", {"2"}},            // label and name, either case
      {"garden", {}},             // nothing: only the heading
      {"runway", {"2"}},          // room
      {"CAR", {"5"}},             // type
      {"inner", {"4"}},           // a MODL record's name
      {"r", {"1", "2", "3", "4", "5"}},
  };
  for (const auto& c : cases) {
    const Listed listed = list({dir.file("dock.level"), c.word});
    // As grep: 1 when the word matches no record.
    EXPECT_EQ(c.numbers.empty() ? 1 : 0, listed.status) << c.word;
    std::istringstream lines(listed.out);
    std::string line;
    // The heading is taken off first, so the loop below collects record rows alone. It must be
    // there even when nothing matches, as for "garden".
    std::getline(lines, line);
    EXPECT_EQ(0u, line.find("#  offset  tag")) << c.word;
    // A row's number is its text up to the first space: "2      59  MODL" gives "2". Records keep
    // the numbers they have in the full listing, so a filtered list can start at 5.
    std::vector<std::string> numbers;
    while (std::getline(lines, line)) numbers.push_back(line.substr(0, line.find(' ')));
    EXPECT_EQ(c.numbers, numbers) << c.word;
  }
}

// The CSV must lose nothing: texts with quotes, commas and line breaks stay one field, and each
// float reads back to the same 32 bits. The test cuts the six numbers out of the row by hand, then
// parses them with from_chars.
TEST(ListProgramTest, CsvReadsBackToTheSameBits) {
  TempDir dir;
  // The room, type and tag not set here keep the defaults of RecordBytes. The type comes out as
  // box, which the search for "box,," below relies on.
  RecordBytes awkward;
  awkward.label = "a \"quoted\", label";
  awkward.room = "two\r\nlines";
  // Numbers whose shortest text needs all nine digits, and the extremes.
  awkward.numbers = {0.1f, 1.0f / 3.0f, -16777217.0f, 1e-45f, 3.4028235e38f, -0.0f};
  writeFile(dir.file("csv.level"), kHeader + awkward.bytes());
  const Listed listed = list({"--csv", dir.file("csv.level")});
  EXPECT_EQ(0, listed.status);
  const std::string header =
      "number,offset,tag,label,room,type,name,x,y,z,rx,ry,rz,inside,fingerprint\r\n";
  // This has to stop the test when it fails, since the row is cut out by the header's length and
  // would otherwise start at a random place.
  ASSERT_EQ(0u, listed.out.find(header));
  const std::string row = listed.out.substr(header.size());
  // A field with a comma, quote or line break stands in quotes, and a quote inside it is doubled.
  // Offset 4 is the first byte after the header, and the two commas after box hold the empty name
  // of an OBJE record.
  EXPECT_EQ(0u, row.find("1,4,OBJE,\"a \"\"quoted\"\", label\",\"two\r\nlines\",box,,")) << row;
  // The six numbers, read back as floats.
  std::string numbers = row.substr(row.find("box,,") + 5);
  ASSERT_EQ("\r\n", numbers.substr(numbers.size() - 2));
  // The row ends in rz, an empty "inside" and the fingerprint, so the last pair of commas marks
  // the end of the numbers. Cutting there leaves "x,y,z,rx,ry,rz" with no comma at the end.
  numbers.resize(numbers.rfind(",,"));  // the empty "inside", the fingerprint
  std::vector<float> read_back;
  // Each pass reads one field, up to the next comma or the end of the text. For "0.1,5" the first
  // pass stops at the comma at 3, the second at the size, 5, and then `at` is 6 and the loop ends.
  for (std::size_t at = 0; at <= numbers.size();) {
    const std::size_t comma = std::min(numbers.find(',', at), numbers.size());
    float value = 0;
    const auto result = std::from_chars(numbers.data() + at, numbers.data() + comma, value);
    // from_chars stops at the first character it cannot use, so a pointer short of the comma means
    // that part of the field was no number.
    EXPECT_EQ(numbers.data() + comma, result.ptr) << numbers;
    read_back.push_back(value);
    at = comma + 1;
  }
  // The loop below indexes both lists up to 5, so a row with fewer numbers must end the test here.
  ASSERT_EQ(6u, read_back.size()) << numbers;
  for (std::size_t i = 0; i < 6; ++i) {
    // The bits are compared, not the floats, because -0.0f == 0.0f is true and a lost sign would
    // go unnoticed.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(awkward.numbers[i]),
              std::bit_cast<std::uint32_t>(read_back[i]))
        << i << ": " << numbers;
  }
}

// The label is an escape sequence that clears a terminal's screen. On a terminal the escape byte
// becomes one "?" and the rest stays readable; without a terminal the byte passes through
// unchanged, so a file or pipe gets the label as it stands.
TEST(ListProgramTest, ControlCharactersFollowTheTerminalRule) {
  TempDir dir;
  RecordBytes hostile;
  hostile.label = "\x1b[2J";
  writeFile(dir.file("t.level"), kHeader + hostile.bytes());
  EXPECT_NE(std::string::npos,
            list({dir.file("t.level")}, TerminalKind::kUtf8).out.find("  ?[2J  "));
  EXPECT_NE(std::string::npos,
            list({dir.file("t.level")}, TerminalKind::kNone).out.find("  \x1b[2J  "));
}

// One table for the forms of the call. Help and version win wherever they stand among the
// arguments, a wrong call gives status 2 with nothing on standard output, and a file that is
// missing or no level also gives 2, because 1 is taken by "no match". The semicolon form of the
// CSV starts with a UTF-8 byte order mark, the plain form does not.
TEST(ListProgramTest, Calls) {
  TempDir dir;
  writeFile(dir.file("dock.level"), exampleLevel());
  // The right letters in the wrong case: the four bytes at the start are compared exactly.
  writeFile(dir.file("bad.level"), "fhou");
  const std::string level = dir.file("dock.level");
  static const struct {
    std::vector<std::string> args;
    int status;
    const char* out_starts;  // nullptr: nothing on standard output
    const char* err_starts;  // nullptr: nothing on standard error
  } cases[] = {
      {{"--help"}, 0, "usage: plaxit-list [--csv[=semicolon] | --json | --wide] LEVEL [WORD]\n", nullptr},
      {{"--csv=semicolon", level, "spit"}, 0, "\xEF\xBB\xBFnumber;offset", nullptr},
      {{"--csv=tab", level}, 2, nullptr,
       "plaxit-list: unknown CSV form 'tab' (--csv or --csv=semicolon)\n"},
      {{level, "--help"}, 0, "usage: plaxit-list", nullptr},
      {{"-h"}, 0, "usage: plaxit-list", nullptr},
      {{level}, 0, "#  offset", nullptr},
      {{"--csv", level, "spit"}, 0, "number,offset", nullptr},
      {{"--", level}, 0, "#  offset", nullptr},
      {{"--version"}, 0, "plaxit-list " PLAXIT_VERSION "\n", nullptr},
      {{}, 2, nullptr, "plaxit-list: no level file given\nTry 'plaxit-list --help'.\n"},
      {{"--cvs", level}, 2, nullptr,
       "plaxit-list: unknown option '--cvs'\nTry 'plaxit-list --help'.\n"},
      {{level, "a", "b"}, 2, nullptr,
       "plaxit-list: too many arguments from 'b' on; plaxit-list takes one level at a "
       "time\nTry 'plaxit-list --help'.\n"},
      {{dir.file("missing.level")}, 2, nullptr, "plaxit-list: "},
      {{dir.file("bad.level")}, 2, nullptr, "plaxit-list: "},
  };
  for (const auto& c : cases) {
    const Listed listed = list(c.args);
    const std::string label = c.args.empty() ? "(none)" : c.args.back();
    EXPECT_EQ(c.status, listed.status) << label;
    // An expected nullptr asks for an empty stream, not for "anything goes", so a stray message on
    // the other stream fails the case.
    if (c.out_starts == nullptr) EXPECT_EQ("", listed.out) << label;
    else EXPECT_EQ(0u, listed.out.find(c.out_starts)) << label << ": " << listed.out;
    if (c.err_starts == nullptr) EXPECT_EQ("", listed.err) << label;
    else EXPECT_EQ(0u, listed.err.find(c.err_starts)) << label << ": " << listed.err;
  }
  // The table checks just the start of this message; here the whole line is compared, with the
  // path and the reason.
  EXPECT_EQ("plaxit-list: " + dir.file("bad.level") +
                ": is not a level file: it does not start with FHOU\n",
            list({dir.file("bad.level")}).err);
  // After all these calls the folder holds the two files written above: the missing level was not
  // created by asking for it.
  EXPECT_EQ("bad.level\ndock.level\n", dir.listing());
}

// Padding has to count terminal columns, not bytes: "Café" takes five bytes and the two CJK
// characters six, yet both fill four columns. The test measures where the room column starts in
// the heading and in each row and wants the same place throughout.
TEST(ListProgramTest, ColumnsLineUpAsATerminalShowsThem) {
  TempDir dir;
  RecordBytes cafe, cjk, long_label;
  cafe.label = "Caf\xc3\xa9";          // four columns in five bytes
  cjk.label = "\xe9\x96\xa2\xe5\x8d\xa1";  // four columns in six bytes
  long_label.label = std::string(100000, 'L');
  writeFile(dir.file("w.level"), kHeader + cafe.bytes() + cjk.bytes() + long_label.bytes());
  const Listed listed = list({dir.file("w.level")});
  ASSERT_EQ(0, listed.status);
  std::istringstream lines(listed.out);
  std::string line;
  std::vector<std::size_t> room_columns;
  // The heading holds "room" and the rows hold "hangar". The find that fails gives npos, the
  // largest value, so min picks the one that was found.
  while (std::getline(lines, line)) {
    // Where "room" or "hangar" starts, in terminal columns.
    const std::size_t at = std::min(line.find("hangar"), line.find("room"));
    room_columns.push_back(displayWidth(line.substr(0, at)));
  }
  // The heading and three records. Fewer lines would make the comparison below pass without having
  // looked at all the widths.
  ASSERT_EQ(4u, room_columns.size());
  for (std::size_t column : room_columns) EXPECT_EQ(room_columns[0], column) << listed.out;
  // The long label is cut at the table's width, with a mark.
  EXPECT_NE(std::string::npos, listed.out.find(std::string(45, 'L') + "...  hangar"));
  // The 45 letters and three dots fill 48 columns, so a run of 49 letters would mean that the
  // label was not cut.
  EXPECT_EQ(std::string::npos, listed.out.find(std::string(49, 'L')));
}

// The JSON must stay valid whatever bytes a label holds and whatever bits a number has, and it
// must close its array properly for two records and for none.
TEST(ListProgramTest, JsonReadsBackAsTheRecordsStand) {
  TempDir dir;
  RecordBytes hostile;
  // Quotes, a backslash, a lone byte E9 that is no UTF-8, an escape, and the characters U+009B and
  // U+202E. The label's backslash is doubled once as text and again by JSON, so one becomes four;
  // E9 becomes the text \xE9, whose single backslash JSON doubles. A reader can so tell a bad byte
  // from a label that spells out \xE9.
  hostile.label = "\"q\"\\ Caf\xe9\x1b\xc2\x9b\xe2\x80\xae";
  // JSON has no infinity and no NaN, so these three are expected as the strings "inf", "-inf" and
  // "nan", while -0.0 and the smallest float stay numbers.
  hostile.numbers = {0.1f, -0.0f, 1e-45f, std::numeric_limits<float>::infinity(),
                     -std::numeric_limits<float>::infinity(),
                     std::numeric_limits<float>::quiet_NaN()};
  writeFile(dir.file("j.level"), kHeader + hostile.bytes() + testing::model().bytes());
  const Listed listed = list({"--json", dir.file("j.level")});
  ASSERT_EQ(0, listed.status);
  // The expected text stops after the fingerprint's first letter; the rest of it is not compared
  // here. A record without a name gives null, not an empty string.
  const std::string first =
      "[\n{\"number\":1,\"offset\":4,\"tag\":\"OBJE\",\"label\":\"\\\"q\\\"\\\\\\\\ "
      "Caf\\\\xE9\\u001b\\u009b\\u202e\",\"room\":\"hangar\",\"type\":\"box\",\"name\":null,"
      "\"x\":0.1,\"y\":-0.0,\"z\":1e-45,\"rx\":\"inf\",\"ry\":\"-inf\",\"rz\":\"nan\","
      "\"inside\":null,\"fingerprint\":\"h";
  EXPECT_EQ(first, listed.out.substr(0, first.size()));
  EXPECT_NE(std::string::npos, listed.out.find(",\n{\"number\":2,"));
  EXPECT_NE(std::string::npos, listed.out.find("\"name\":\"spit01\",\"x\":1.5,\"y\":-2.0,"));
  // The last object is followed by the closing bracket and not by a comma, which JSON would not
  // allow.
  EXPECT_EQ("}\n]\n", listed.out.substr(listed.out.size() - 4));
  // No record: an empty array.
  writeFile(dir.file("empty.level"), kHeader);
  EXPECT_EQ("[\n]\n", list({"--json", dir.file("empty.level")}).out);
}

TEST(ListProgramTest, TheTypeIsTheFieldWhateverTheNumbers) {
  // The type field holds four letters and no zero byte: what follows it is
  // the position, which must not show in the type, nor change it.
  static const struct {
    // The text written to the four-byte type field; "ab" covers a type shorter than the field.
    const char* type;
    float x;
    const char* shown;       // in the table and CSV
    const char* json_shown;  // in JSON
  } cases[] = {
      {"tree", 0.0f, "tree", "tree"},
      {"tree", 1e-45f, "tree", "tree"},  // bytes 01 00 00 00
      {"tree", 1.0f, "tree", "tree"},    // bytes 00 00 80 3F
      {"tree", -2.5e-38f, "tree", "tree"},
      {"ab", 1e-45f, "ab", "ab"},
      // Escaped as other texts are.
      {"\xe9t", 1e-45f, "\\xE9t", "\\\\xE9t"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    RecordBytes record;
    record.type = c.type;
    // The x value is changed because its four bytes follow the type field directly. Were the type
    // read up to a zero byte, 1e-45f would add a byte 01 to "tree", while 0.0f would hide the
    // mistake.
    record.numbers[0] = c.x;
    writeFile(dir.file("t.level"), kHeader + record.bytes());
    const std::string shown = c.shown;
    const Listed csv = list({"--csv", dir.file("t.level")});
    EXPECT_NE(std::string::npos, csv.out.find(",hangar," + shown + ",,")) << c.type << csv.out;
    const Listed json = list({"--json", dir.file("t.level")});
    EXPECT_NE(std::string::npos, json.out.find("\"type\":\"" + std::string(c.json_shown) + "\","))
        << json.out;
    // The escaped type is looked for in the CSV and JSON above, but not in the table.
    if (shown.find('\\') != std::string::npos) continue;
    const Listed table = list({dir.file("t.level")});
    // The space after the type matters: it fails the search if a byte of the position runs on
    // behind "tree".
    EXPECT_NE(std::string::npos, table.out.find("  hangar  " + shown + " ")) << table.out;
  }
}

// The three words stand for a full path, a Windows drive without a slash, and a backslash. The
// file other.level is not created, so the word is refused for how it looks, not for what it names.
TEST(ListProgramTest, AWordThatLooksLikeAPathIsRefused) {
  TempDir dir;
  writeFile(dir.file("dock.level"), exampleLevel());
  // Two files dropped onto plaxit-list.exe.
  for (const std::string& word :
       std::vector<std::string>{dir.file("other.level"), "C:levels", "a\\b"}) {
    const Listed listed = list({dir.file("dock.level"), word});
    EXPECT_EQ(2, listed.status) << word;
    EXPECT_EQ("plaxit-list: '" + word + "' looks like a path, not a WORD: plaxit-list takes one "
              "level at a time\nTry 'plaxit-list --help'.\n", listed.err);
    EXPECT_EQ("", listed.out);
  }
  // Two output forms in one call are refused too, with the status of a wrong call.
  EXPECT_EQ(2, list({"--csv", "--json", dir.file("dock.level")}).status);
}

TEST(ListProgramTest, AWordThatLooksLikeAForgottenOutputIsNoted) {
  // "plaxit-list --csv dock.level dock.csv" meant to write dock.csv: the
  // word is still searched for, as grep would, but a line says so.
  TempDir dir;
  writeFile(dir.file("dock.level"), exampleLevel());
  writeFile(dir.file("notes"), "");
  // The "notes" case needs a file that a bare word can name, so the test works from inside the
  // folder. The current folder belongs to the whole process and has to be put back at the end.
  const std::filesystem::path was = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());  // a WORD holds no folder
  static const struct {
    const char* word;
    int status;
    bool noted;
  } cases[] = {
      {"dock.csv", 1, true},  {"OUT.SVG", 1, true},       {"x.json", 1, true},
      {"b.html", 1, true},    {"dock.level", 1, true},    {"a.plaxed", 1, true},
      {"notes", 1, true},     // names a file here
      {"jeep", 0, false},     {".csv", 1, false},         {"csv", 1, false},
      {"level", 1, false},
  };
  // The note goes to standard error, so a redirected CSV stays intact, and it does not change the
  // status: 1 for no match, 0 for "jeep". An ending counts in either case, as OUT.SVG shows, but
  // ".csv" has nothing before its dot and "csv" and "level" have no dot, so they pass without a
  // note.
  for (const auto& c : cases) {
    const Listed listed = list({"--csv", "dock.level", c.word});
    EXPECT_EQ(c.status, listed.status) << c.word;
    EXPECT_EQ(c.noted ? "plaxit-list: '" + std::string(c.word) +
                            "' is taken as a WORD to search for, not as a file; to write a "
                            "file, redirect the output: > FILE\n"
                      : "",
              listed.err)
        << c.word;
  }
  // Later tests in the same process would otherwise start in this test's folder.
  std::filesystem::current_path(was);
}

TEST(ListProgramTest, ALevelPathSplitAtItsSpacesGetsAHintToQuoteIt) {
  // cmd passes a path typed or dropped without quotes as one argument per
  // piece between spaces; so does any shell. Every companion hints at the
  // file the pieces name, whatever they would otherwise be read as.
  TempDir dir;
  std::filesystem::create_directories(dir.path() / "my levels" / "old dock");
  const std::string level = dir.file("my levels/old dock/dock 2.level");
  writeFile(level, exampleLevel());
  // The first piece of the split path. Joined with spaces to "levels/old", "dock/dock" and
  // "2.level" it gives the full path of the level again.
  const std::string my = dir.file("my");  // names nothing
  const std::string hint = ": put quotes around a path with spaces: \"" + level + "\"\n";
  using Program = int (*)(const std::vector<std::filesystem::path>&, ProgramStreams&);
  static const struct {
    const char* what;
    Program program;
    const char* name;
    std::vector<std::string> args;
    int status;
    bool hinted;
  } cases[] = {
      {"list, four pieces", listProgram, "plaxit-list", {"levels/old", "dock/dock", "2.level"},
       2, true},
      {"list, the pieces and a word", listProgram, "plaxit-list",
       {"levels/old", "dock/dock", "2.level", "jeep"}, 2, true},
      {"set, the pieces and a change", setProgram, "plaxit-set",
       {"levels/old", "dock/dock", "2.level", "5", "x=1"}, 1, true},
      {"set --csv, the pieces", setProgram, "plaxit-set",
       {"levels/old", "dock/dock", "2.level", "--csv", "edits.csv"}, 1, true},
      {"map, the pieces", mapProgram, "plaxit-map", {"levels/old", "dock/dock", "2.level"}, 1,
       true},
      // Joined, they name a folder or nothing: the call is wrong as before.
      {"list, pieces that name a folder", listProgram, "plaxit-list", {"levels/old", "dock"},
       2, false},
      {"list, pieces that name nothing", listProgram, "plaxit-list", {"levels", "jeep"}, 2,
       false},
      {"set, pieces that name nothing", setProgram, "plaxit-set", {"levels/old", "5", "x=1"},
       2, false},
      {"map, one argument", mapProgram, "plaxit-map", {}, 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> args = {my};
    args.insert(args.end(), c.args.begin(), c.args.end());
    // The calls of plaxit-set get -n in front, so the cases also show that an option before the
    // pieces does not hide the hint.
    if (std::string(c.name) == "plaxit-set") args.insert(args.begin(), "-n");
    const testing::Ran ran = testing::runWith(c.program, args);
    EXPECT_EQ(c.status, ran.status) << ran.err;
    // The hint has to be the end of the output; what a program says before it may differ. Without
    // a hint, even the word "quotes" must be absent.
    if (c.hinted)
      EXPECT_TRUE(ran.err.ends_with(c.name + hint)) << ran.err;
    else
      EXPECT_EQ(std::string::npos, ran.err.find("quotes")) << ran.err;
  }
  // Given whole, the path needs no hint.
  for (const auto& [program, args] : std::vector<std::pair<Program, std::vector<std::string>>>{
           {listProgram, {level}}, {setProgram, {"-n", level, "5", "x=1"}},
           {mapProgram, {"-o", "-", level}}}) {
    // The same three programs with the path in one piece: spaces alone, in a path that is whole,
    // must not set off the hint.
    const testing::Ran ran = testing::runWith(program, args);
    EXPECT_EQ(0, ran.status) << ran.err;
    EXPECT_EQ("", ran.err);
  }
  EXPECT_EQ("my levels\n", dir.listing());

  // On a terminal the hint shows the path as every path is shown there: a
  // right-to-left override in a folder's name cannot reorder the line.
  namespace fs = std::filesystem;
  const fs::path folder = dir.path() / fs::path(u8"rlo\u202E levels");
  fs::create_directory(folder);
  fs::copy_file(level, folder / "dock.level");
  // The folder's name split at its space, as a shell would pass it.
  const std::vector<fs::path> pieces = {dir.path() / fs::path(u8"rlo\u202E"), "levels"};
  std::istringstream no_input;
  std::ostringstream out, err;
  ProgramStreams streams{no_input, out, err, TerminalKind::kUtf8, TerminalKind::kUtf8};
  // listProgram is called directly here, since the paths are built from UTF-8 text and both
  // terminal kinds must be kUtf8 for the replacement to be seen.
  EXPECT_EQ(2, listProgram({pieces[0], pieces[1] / "dock.level"}, streams));
  fs::path joined = pieces[0];
  // The += joins the text without adding a separator, which /= would do; this puts the space back
  // where the name was split.
  joined += fs::path(u8" levels") / "dock.level";
  const std::u8string joined_text = joined.u8string();
  std::string shown(joined_text.begin(), joined_text.end());
  // The override takes three bytes in UTF-8 and is shown as one "?", so the expected text is the
  // real path with that one character replaced.
  shown.replace(shown.find("\u202E"), std::string("\u202E").size(), "?");
  EXPECT_TRUE(err.str().ends_with("plaxit-list: put quotes around a path with spaces: \"" +
                                  shown + "\"\n"))
      << err.str();
}

}  // namespace
}  // namespace plaxit
