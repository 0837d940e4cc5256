/*
 * Runs the listing program in-process on level files written to a temporary folder, and checks its
 * exit status, standard output and standard error. A level has to be written before the call that
 * lists it. The tests cover the aligned table, the filter by word, CSV that restores the exact
 * floats, control characters on and off a terminal, and the status and messages of right and wrong
 * calls. Two tests also list the folder afterwards, to show that listing adds no file to it.
 */
#include "console/list_program.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstring>
#include <sstream>
#include <vector>

#include <gtest/gtest.h>

#include "level/little_endian.h"
#include "tests/example_level.h"
#include "tests/level_fixture.h"
#include "tests/program_run.h"
#include "tests/temp_dir.h"

namespace plaxit {
namespace {

using testing::exampleLevel;
using testing::kHeader;
using testing::readFile;
using testing::RecordBytes;
using testing::TempDir;
using testing::writeFile;

using Listed = testing::Ran;

// With the default kind, output counts as not going to a terminal, so label bytes arrive unchanged
// and can be compared exactly.
Listed list(const std::vector<std::string>& args, TerminalKind kind = TerminalKind::kNone) {
  return testing::runWith(listProgram, args, "", kind);
}

// Each column is as wide as its widest cell or heading, with two spaces between columns; texts
// align left and numbers right. Numbers show at most six significant digits. An OBJE record leaves
// the name blank, and a row that lies inside no other record ends at rz without trailing spaces.
const char kExampleListing[] =
    "#  offset  tag   label                                      room         type                             name            x        y           z           rx           ry           rz  inside\n"
    "1       8  OBJE  fuel_crate                                 hangar       box                                             10        0       -25.5            0            0            0\n"
    "2      59  MODL  spitfire_1                                 east_runway  jet                              spitfire    120.5       30        1000            0           90            0\n"
    "3     125  OBJE  decoy_MODLradarABCDEFGHIJKLMNOPQRSTUVWXYZ  tower        sign                                            -4     2.25         0.5            0            0          180\n"
    "4     169  MODL  ops                                        XYZ          radarABCDEFGHIJKLMNOPQRSTUVWXYZ  inner     194.256  50757.3  1.3257e+07  3.46117e+09  9.03307e+11  2.35662e+14  inside #3\n"
    "5     215  MODL  jeep_2                                     garage       car                              willys     0.0001       -7     1.5e+06           45            0       -12.75\n";

// Record 4 begins at offset 169, after record 3's start at 125 and before record 5's at 215, which
// is why its row ends in "inside #3".
TEST(ListProgramTest, ListsTheExampleLevelInWalkOrder) {
  // Record 4 starts at the "MODL" inside record 3's label: its fixed bytes
  // are label letters, so its type runs on into them.
  TempDir dir;
  writeFile(dir.file("dock.level"), exampleLevel());
  const Listed listed = list({dir.file("dock.level")});
  EXPECT_EQ(0, listed.status);
  EXPECT_EQ("", listed.err);
  EXPECT_EQ(kExampleListing, listed.out);
  EXPECT_EQ("dock.level\n", dir.listing());
}

// The word may stand anywhere in the label, room, type or name, in either case. Records keep the
// numbers they have in the full listing, so a filtered row still names the same object.
TEST(ListProgramTest, AWordKeepsTheRecordsThatMentionIt) {
  TempDir dir;
  writeFile(dir.file("dock.level"), exampleLevel());
  static const struct {
    const char* word;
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
    std::getline(lines, line);
    EXPECT_EQ(0u, line.find("#  offset  tag")) << c.word;
    // The number is the text before the first space. This works because the example has five
    // records: the column is one character wide and needs no padding in front.
    std::vector<std::string> numbers;
    while (std::getline(lines, line)) numbers.push_back(line.substr(0, line.find(' ')));
    EXPECT_EQ(c.numbers, numbers) << c.word;
  }
}

// Covers both halves of the CSV promise: texts with quotes, commas and line breaks stay in one
// cell, and each number is written with enough digits to give back the same float.
TEST(ListProgramTest, CsvReadsBackToTheSameBits) {
  TempDir dir;
  RecordBytes awkward;
  awkward.label = "a \"quoted\", label";
  awkward.room = "two\r\nlines";
  // Numbers whose shortest text needs all nine digits, and the extremes.
  awkward.numbers = {0.1f, 1.0f / 3.0f, -16777217.0f, 1e-45f, 3.4028235e38f, -0.0f};
  writeFile(dir.file("csv.level"), kHeader + awkward.bytes());
  const Listed listed = list({"--csv", dir.file("csv.level")});
  EXPECT_EQ(0, listed.status);
  const std::string header = "number,offset,tag,label,room,type,name,x,y,z,rx,ry,rz,inside\r\n";
  ASSERT_EQ(0u, listed.out.find(header));
  // The room holds a CR LF inside its quotes, so the output can't be split into rows at line ends.
  // With a single record, all that follows the header is its row.
  const std::string row = listed.out.substr(header.size());
  // The offset is 4 because the record starts right behind the four header bytes. Quotes inside
  // the label are doubled, and the two commas after box enclose the empty name of an OBJE record.
  EXPECT_EQ(0u, row.find("1,4,OBJE,\"a \"\"quoted\"\", label\",\"two\r\nlines\",box,,")) << row;
  // The six numbers, read back as floats.
  std::string numbers = row.substr(row.find("box,,") + 5);
  ASSERT_EQ("\r\n", numbers.substr(numbers.size() - 2));
  numbers.resize(numbers.size() - 3);  // the empty "inside" field and CR LF
  std::vector<float> read_back;
  // The last number has no comma behind it: find then returns npos, which min turns into the end
  // of the text. For "0.1,2" the fields end at 3 and 5, then at becomes 6 and the loop stops.
  for (std::size_t at = 0; at <= numbers.size();) {
    const std::size_t comma = std::min(numbers.find(',', at), numbers.size());
    float value = 0;
    const auto result = std::from_chars(numbers.data() + at, numbers.data() + comma, value);
    // Parsing has to stop exactly at the comma, so stray characters behind a number fail here.
    EXPECT_EQ(numbers.data() + comma, result.ptr) << numbers;
    read_back.push_back(value);
    at = comma + 1;
  }
  // Stops the test if a number is missing, since the loop below indexes six values.
  ASSERT_EQ(6u, read_back.size()) << numbers;
  for (std::size_t i = 0; i < 6; ++i) {
    // Bits are compared because == would accept 0 for -0.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(awkward.numbers[i]),
              std::bit_cast<std::uint32_t>(read_back[i]))
        << i << ": " << numbers;
  }
}

// The label is the escape sequence that clears an ANSI terminal's screen. On a terminal its ESC
// byte is shown as "?", while a file or pipe receives the byte as it is.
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

// Status 2 marks a wrong call or an unreadable level, which keeps it apart from the 1 of a word
// without matches. Help and version go to standard output with status 0, and --help works after
// the level too.
TEST(ListProgramTest, Calls) {
  TempDir dir;
  writeFile(dir.file("dock.level"), exampleLevel());
  // The header check minds case, so "fhou" is refused.
  writeFile(dir.file("bad.level"), "fhou");
  const std::string level = dir.file("dock.level");
  static const struct {
    std::vector<std::string> args;
    int status;
    const char* out_starts;  // nullptr: nothing on standard output
    const char* err_starts;  // nullptr: nothing on standard error
  } cases[] = {
      {{"--help"}, 0, "usage: plaxit-list [--csv] LEVEL [WORD]\n", nullptr},
      {{level, "--help"}, 0, "usage: plaxit-list", nullptr},
      {{level}, 0, "#  offset", nullptr},
      {{"--csv", level, "spit"}, 0, "number,offset", nullptr},
      {{"--", level}, 0, "#  offset", nullptr},
      {{"--version"}, 0, "plaxit-list " PLAXIT_VERSION "\n", nullptr},
      {{}, 2, nullptr, "plaxit-list: no level file given\nTry 'plaxit-list --help'.\n"},
      {{"--cvs", level}, 2, nullptr,
       "plaxit-list: unknown option '--cvs'\nTry 'plaxit-list --help'.\n"},
      {{level, "a", "b"}, 2, nullptr,
       "plaxit-list: too many arguments from 'b' on\nTry 'plaxit-list --help'.\n"},
      {{dir.file("missing.level")}, 2, nullptr, "plaxit-list: "},
      {{dir.file("bad.level")}, 2, nullptr, "plaxit-list: "},
  };
  for (const auto& c : cases) {
    const Listed listed = list(c.args);
    const std::string label = c.args.empty() ? "(none)" : c.args.back();
    EXPECT_EQ(c.status, listed.status) << label;
    // nullptr demands an empty stream. Other texts need only match the start, because the rest may
    // be long or come from the system.
    if (c.out_starts == nullptr) EXPECT_EQ("", listed.out) << label;
    else EXPECT_EQ(0u, listed.out.find(c.out_starts)) << label << ": " << listed.out;
    if (c.err_starts == nullptr) EXPECT_EQ("", listed.err) << label;
    else EXPECT_EQ(0u, listed.err.find(c.err_starts)) << label << ": " << listed.err;
  }
  EXPECT_EQ("plaxit-list: " + dir.file("bad.level") +
                ": is not a level file: it does not start with FHOU\n",
            list({dir.file("bad.level")}).err);
  EXPECT_EQ("bad.level\ndock.level\n", dir.listing());
}

}  // namespace
}  // namespace plaxit
