// Tests of plaxit-set (programs/set_program.h).
#include "programs/set_program.h"

#include <bit>
#include <filesystem>
#include <sstream>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "level/record_scan.h"
#include "programs/list_program.h"
#include "programs/review_walk.h"
#include "records/record_columns.h"
#include "tests/support/example_level.h"
#include "tests/support/level_fixture.h"
#include "tests/support/program_run.h"
#include "tests/support/temp_dir.h"

namespace plaxit {
namespace {

using testing::bytesOf;
using testing::exampleLevel;
using testing::imageOf;
using testing::readFile;
using testing::TempDir;
using testing::writeFile;

using SetResult = testing::Ran;

// Runs setProgram in-process on `args`, which hold no program name, with `input` as its standard
// input. The returned Ran carries status, out and err, which the tests compare separately.
SetResult set(const std::vector<std::string>& args, const std::string& input = "") {
  return testing::runWith(setProgram, args, input);
}

// What plaxit's own walk writes for `answers` on the example level.
std::string walked(const std::string& answers) {
  // The walk edits the image in place, so its bytes afterwards are the result; what it prints goes
  // to `out` and is dropped. The answers start afresh from the unedited example level on every
  // call, so they must spell out all edits a file is expected to hold, not just those of the last
  // call.
  LevelImage image = imageOf(exampleLevel());
  std::istringstream in(answers);
  std::ostringstream out;
  reviewWalk(image, in, out, TerminalKind::kNone);
  return bytesOf(image);
}

// The interactive walk serves as the reference: each set of arguments is paired with typed answers
// that should give the same bytes. An expected file is therefore computed through reviewWalk, not
// stored in the test.
TEST(SetProgramTest, WritesWhatPlaxitsWalkWritesForTheSameEdits) {
  // In `answers`, 0 moves to the next object, 2 to 7 ask for x, y, z, rx, ry and rz, 8 moves the
  // room and 1 ends the walk. So "0 3 10.5 1" passes object 1, sets object 2's y to 10.5 and skips
  // the rest. The walk goes only forward, which is why the case that changes object 4 before
  // object 3 has its answers in the other order.
  static const struct {
    std::vector<std::string> changes;
    const char* answers;
  } cases[] = {
      {{"2", "y=10.5"}, "0 3 10.5 1"},
      {{"1", "x=-3", "rz=1e-50", "5", "z=.25", "ry=+7"}, "2 -3 7 1e-50 0 0 0 0 4 .25 6 +7 1"},
      {{"2", "room=gablegarden", "rx=0.1"}, "0 8 5 0.1 1"},
      // A record inside another: editing it edits record 3's label bytes.
      {{"4", "x=1", "3", "z=2"}, "0 0 4 2 0 2 1 1"},
      // Later changes of the same field win, as later answers do.
      {{"2", "x=1", "x=2"}, "0 2 1 2 2 1"},
  };
  // Every case gets its own folder, so no output of an earlier case can count as an older copy
  // holding other changes.
  for (const auto& c : cases) {
    TempDir dir;
    writeFile(dir.file("dock.level"), exampleLevel());
    std::vector<std::string> args = {dir.file("dock.level")};
    args.insert(args.end(), c.changes.begin(), c.changes.end());
    const SetResult result = set(args);
    EXPECT_EQ(0, result.status) << c.answers << ": " << result.err;
    EXPECT_EQ(walked(c.answers), readFile(dir.file("dock.level.plaxed"))) << c.answers;
    // The input must keep its bytes, and the exact listing below also shows that no backup or
    // temporary file stays behind.
    EXPECT_EQ(exampleLevel(), readFile(dir.file("dock.level")));
    EXPECT_EQ("dock.level\ndock.level.plaxed\n", dir.listing());
  }
}

TEST(SetProgramTest, ShowsEachChangedRecordBeforeAndAfter) {
  TempDir dir;
  writeFile(dir.file("dock.level"), exampleLevel());
  // Object 2 is named twice, with object 4 between. Its changes are gathered into one pair of
  // rows, placed by its first mention, and the total counts it once: 2 objects, but 3 values (y, z
  // and rz).
  const SetResult result = set({dir.file("dock.level"), "2", "y=10.5", "4", "z=0", "2", "rz=90"});
  EXPECT_EQ(0, result.status);
  EXPECT_EQ(
      "        #  offset  tag   label       room         type  name            x        y           z           rx           ry           rz  inside\n"
      "before  2      59  MODL  spitfire_1  east_runway  jet   spitfire    120.5       30        1000            0           90            0\n"
      "after   2      59  MODL  spitfire_1  east_runway  jet   spitfire    120.5     10.5        1000            0           90           90\n"
      "before  4     169  MODL  ops         XYZ          rada  inner     194.256  50757.3  1.3257e+07  3.46117e+09  9.03307e+11  2.35662e+14  inside #3\n"
      // z = 0 writes four zero bytes where the walk's type text ran on;
      // the type field stays.
      "after   4     169  MODL  ops         XYZ          rada  inner     194.256  50757.3           0  3.46117e+09  9.03307e+11  2.35662e+14  inside #3\n"
      "(over)writing output file " + dir.file("dock.level.plaxed") + "\n"
      "2 objects changed (3 values)\n",
      result.out);
  // Editing a nested object is allowed, so the status is 0; the warning goes to standard error and
  // leaves the table on standard output as it is.
  EXPECT_EQ("plaxit-set: warning: object 4 lies inside object 3: changing it changes object 3\n",
            result.err);
}

// A call that is wrong in itself ends with status 2, prints nothing on standard output and points
// to --help. All calls here share one folder, so the listing at the end covers every one of them:
// a single stray output would show there.
TEST(SetProgramTest, AWrongCallWritesNothing) {
  TempDir dir;
  writeFile(dir.file("dock.level"), exampleLevel());
  writeFile(dir.file("bad.level"), "fhou");
  const std::string level = dir.file("dock.level");
  // The rows cover number syntax, field names, rooms, object numbers and the order of arguments.
  // "-2" is taken for an option, but behind "--" it becomes an operand and gets the other message.
  // The hint "did you mean" needs a known field in front of the sign: y+5 gets it, q+5 does not.
  static const struct {
    std::vector<std::string> args;  // behind the level's path
    const char* message;
  } cases[] = {
      {{"2", "y=1,5"}, "'y=1,5': use a full stop as the decimal mark, as in 1.5"},
      {{"2", "y=1e39"}, "'y=1e39': the number is too large for a float"},
      {{"2", "y=-1e39"}, "'y=-1e39': the number is too large for a float"},
      {{"2", "y=abc"}, "'y=abc': it is not a number"},
      {{"2", "y=1.5x"}, "'y=1.5x': it is not a number"},
      {{"2", "y= 1"}, "'y= 1': it is not a number"},
      {{"2", "y="}, "'y=': it is not a number"},
      {{"2", "y=inf"}, "'y=inf': it is not a number"},
      {{"2", "y=0x10"}, "'y=0x10': it is not a number"},
      {{"2", "w=1"}, "'w=1': unknown field 'w' (x, y, z, rx, ry, rz or room)"},
      {{"2", "X=1"}, "'X=1': unknown field 'X' (x, y, z, rx, ry, rz or room)"},
      {{"2", "room=hangar"}, "'room=hangar': the only room that can be set is gablegarden"},
      {{"1", "room=gablegarden"},
       "'room=gablegarden': object 1's room has 6 letters; only a room of 11 "
       "letters can become gablegarden"},
      {{"6", "x=1"}, "object 6: no such object (the level has 5)"},
      {{"0", "x=1"}, "'0': no such object"},
      {{"99999999999", "x=1"}, "'99999999999': no such object"},
      {{"x=1"}, "'x=1': give the object's number before it"},
      {{"2"}, "object 2 has no FIELD=VALUE behind it"},
      {{"2", "3", "x=1"}, "object 2 has no FIELD=VALUE behind it"},
      {{"2", "x=1", "3"}, "object 3 has no FIELD=VALUE behind it"},
      {{"2", "y"}, "'y': expected an object number or FIELD=VALUE"},
      // A near miss of an edit gets a hint.
      {{"2", "y+5"}, "'y+5': expected an object number or FIELD=VALUE; did you mean 'y+=5'?"},
      {{"2", "rz-0.5"}, "'rz-0.5': expected an object number or FIELD=VALUE; did you mean 'rz-=0.5'?"},
      {{"2", "q+5"}, "'q+5': expected an object number or FIELD=VALUE"},
      {{"-2", "x=1"}, "unknown option '-2'"},
      {{"--", "-2", "x=1"}, "'-2': expected an object number or FIELD=VALUE"},
      {{}, "no change given"},
      // A good change first: still nothing is written.
      {{"2", "y=5", "7", "x=1"}, "object 7: no such object (the level has 5)"},
  };
  // The whole of standard error is compared, so a second message or a warning beside the expected
  // one would fail the case.
  for (const auto& c : cases) {
    std::vector<std::string> args = {level};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const SetResult result = set(args);
    EXPECT_EQ(2, result.status) << c.message;
    EXPECT_EQ("", result.out) << c.message;
    EXPECT_EQ("plaxit-set: " + std::string(c.message) + "\nTry 'plaxit-set --help'.\n",
              result.err);
  }
  EXPECT_EQ(2, set({}).status);
  EXPECT_EQ(2, set({"--level", "2", "x=1"}).status);
  // -o naming the file of changes itself (also by another path) would
  // write the level over it.
  writeFile(dir.file("edits.csv"), "number,x\r\n2,5\r\n");
  // The content does not matter for this check, since the call is refused because of the path
  // given to -o.
  writeFile(dir.file("edits.json"), "[]");
  // The CSV case repeats the same path, while the JSON case spells it with "./" in front. The
  // second passes only if the two paths are compared as files and not as strings.
  for (const auto& [option, file, output] :
       {std::tuple{"--csv", dir.file("edits.csv"), dir.file("edits.csv")},
        std::tuple{"--json", dir.file("edits.json"), dir.file("./edits.json")}}) {
    const SetResult over = set({level, option, file, "-o", output});
    EXPECT_EQ(2, over.status) << option;
    EXPECT_EQ("plaxit-set: '" + output + "' is the file that " + option +
                  " reads: plaxit-set writes a level, never over its changes\n"
                  "Try 'plaxit-set --help'.\n",
              over.err);
  }
  // The refusal must come before the output is opened, or the file of changes would already be
  // emptied or replaced.
  EXPECT_EQ("number,x\r\n2,5\r\n", readFile(dir.file("edits.csv")));
  // Help wins even with a level given and no change behind it, a call that would otherwise be an
  // error of status 2.
  for (const char* option : {"--help", "-h"}) {
    const SetResult help = set({level, option});
    EXPECT_EQ(0, help.status);
    EXPECT_EQ(0u, help.out.find("usage: plaxit-set [-o OUTPUT] [-n] [-q] [--wait=S] LEVEL N EDIT..."));
    EXPECT_EQ("", help.err);
  }
  // A level that is missing or lacks the header gives status 1, the status for files that cannot
  // be used; status 2 is for calls that are wrong as written.
  EXPECT_EQ(1, set({dir.file("missing.level"), "1", "x=1"}).status);
  EXPECT_EQ(1, set({dir.file("bad.level"), "1", "x=1"}).status);
  EXPECT_EQ("bad.level\ndock.level\nedits.csv\nedits.json\n", dir.listing());
}

// The fingerprint of object `number` of the example level.
std::string exampleFingerprint(int number) {
  // Object numbers count from 1 and the vector from 0, hence the subtraction. With at(), a number
  // outside the level throws and fails the test; 0 wraps to a huge index and throws as well.
  LevelImage image = imageOf(exampleLevel());
  return recordFingerprint(allRecords(image).at(static_cast<std::size_t>(number - 1)));
}

// N@FINGERPRINT names object N only while the level holds it as it was
// when the fingerprint was taken: the page gives its edits this way.
TEST(SetProgramTest, AnObjectNamedWithItsFingerprintIsEditedOnlyWhileItHasIt) {
  // Both fingerprints come from the unedited example level, so they fit a fresh dock.level and
  // stop fitting an object once one of its values is changed.
  const std::string two = exampleFingerprint(2), five = exampleFingerprint(5);
  {
    TempDir dir;
    writeFile(dir.file("dock.level"), exampleLevel());
    // The same three changes are made twice, first by number and fingerprint, then by number
    // alone. Equal files show that the fingerprint only guards an edit and has no effect on what
    // is written. --force makes the second call start from the level again, whatever the first one
    // left in the copy.
    const SetResult result =
        set({dir.file("dock.level"), "2@" + two, "y=10.5", "5@" + five, "x=12", "z=-30"});
    EXPECT_EQ(0, result.status) << result.err;
    const std::string named = readFile(dir.file("dock.level.plaxed"));
    EXPECT_EQ(0, set({dir.file("dock.level"), "--force", "2", "y=10.5", "5", "x=12", "z=-30"})
                     .status);
    EXPECT_EQ(readFile(dir.file("dock.level.plaxed")), named);
    // Object 2 changed in the copy: its old fingerprint no longer names it.
    const SetResult again = set({"--again", dir.file("dock.level"), "2@" + two, "x=1"});
    EXPECT_EQ(2, again.status);
    EXPECT_NE(std::string::npos, again.err.find("'2@" + two + "': object 2 has the fingerprint h"));
    // The refused --again must leave the copy as it was, not half edited.
    EXPECT_EQ(readFile(dir.file("dock.level.plaxed")), named);
  }
  TempDir dir;
  writeFile(dir.file("dock.level"), exampleLevel());
  const std::string level = dir.file("dock.level");
  // A fingerprint is 13 characters long: h and 12 digits. The malformed rows below miss this by
  // one step each: substr(0, 12) leaves h with 11 digits, "H" has the wrong case, and an added "0"
  // makes 13 digits.
  const std::string malformed =
      ": expected N@FINGERPRINT, with the fingerprint as plaxit-list --csv shows it "
      "(h and 12 hexadecimal digits)";
  // A wrong fingerprint is told together with the one the object has now. For object 6 the missing
  // object is reported instead, as there is nothing to compare with. "@" without a number in front
  // is not taken for a fingerprint at all and gets the general message.
  static const struct {
    std::vector<std::string> args;  // behind the level's path
    std::string message;
  } cases[] = {
      {{"2@" + five, "y=1"},
       "'2@" + five + "': object 2 has the fingerprint " + two +
           " now: the level changed since, or the number names another object; nothing was "
           "written"},
      {{"5@" + five, "x=1", "2@" + five, "y=1"},  // a good one first: still nothing written
       "'2@" + five + "': object 2 has the fingerprint " + two +
           " now: the level changed since, or the number names another object; nothing was "
           "written"},
      {{"6@" + five, "x=1"}, "object 6: no such object (the level has 5)"},
      {{"2@", "y=1"}, "'2@'" + malformed},
      {{"2@" + two.substr(0, 12), "y=1"}, "'2@" + two.substr(0, 12) + "'" + malformed},
      {{"2@H" + two.substr(1), "y=1"}, "'2@H" + two.substr(1) + "'" + malformed},
      {{"2@" + two + "0", "y=1"}, "'2@" + two + "0'" + malformed},
      {{"2@" + two}, "object 2@" + two + " has no FIELD=VALUE behind it"},
      {{"@" + two, "y=1"}, "'@" + two + "': expected an object number or FIELD=VALUE"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {level};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const SetResult result = set(args);
    EXPECT_EQ(2, result.status) << c.message;
    EXPECT_EQ("plaxit-set: " + c.message + "\nTry 'plaxit-set --help'.\n", result.err);
  }
  // Shared by all the cases above, including the one whose first change was good: changes are
  // checked as a whole before anything is saved.
  EXPECT_EQ("dock.level\n", dir.listing());
}

TEST(SetProgramTest, AnOutputThatCannotBeSavedIsAnError) {
  TempDir dir;
  writeFile(dir.file("dock.level"), exampleLevel());
  // A directory at the default output path, the level's name with .plaxed behind it, makes the
  // save fail whatever rights the test runs with. The arguments are fine, so the status is 1 and
  // no hint to --help follows.
  std::filesystem::create_directory(dir.file("dock.level.plaxed"));
  const SetResult result = set({dir.file("dock.level"), "2", "y=1"});
  EXPECT_EQ(1, result.status);
  EXPECT_EQ("plaxit-set: " + dir.file("dock.level.plaxed") +
                ": cannot be written: it is a directory\n",
            result.err);
}

// The steps build on each other in one folder: the copy written by one call is the level of a
// later one, and the level itself is replaced near the end. Moving a step changes what the later
// ones start from.
TEST(SetProgramTest, TheOutputCanBeChosen) {
  TempDir dir;
  const std::string level = dir.file("dock.level");
  writeFile(level, exampleLevel());
  // Another file.
  SetResult result = set({"-o", dir.file("moved.level"), level, "5", "x=12"});
  EXPECT_EQ(0, result.status) << result.err;
  // Four zeros pass objects 1 to 4, then 2 asks for object 5's x. A choice is a single character,
  // so the zeros need no spaces between them.
  EXPECT_EQ(walked("00002 12 1"), readFile(dir.file("moved.level")));
  EXPECT_NE(std::string::npos, result.out.find("(over)writing output file " +
                                               dir.file("moved.level") + "\n"));
  // Chained: the output as the next call's level and output keeps both edits.
  result = set({level, "2", "y=10.5"});
  ASSERT_EQ(0, result.status) << result.err;
  // Level and output are the same file here, so the edit of object 2 is already in the input and
  // is carried along. Both spellings of the option are used in this test: "-o FILE" and
  // "--output=FILE".
  result = set({"--output=" + level + ".plaxed", level + ".plaxed", "5", "x=12"});
  EXPECT_EQ(0, result.status) << result.err;
  EXPECT_EQ(walked("03 10.5 0002 12 1"), readFile(level + ".plaxed"));
  // The level itself, named as the output, is replaced.
  result = set({level, "-o", level, "1", "z+=0.5"});
  EXPECT_EQ(0, result.status) << result.err;
  EXPECT_EQ(walked("4 -25 1"), readFile(level));
  EXPECT_EQ("dock.level\ndock.level.plaxed\nmoved.level\n", dir.listing());
  // A directory cannot be the output; standard output is not taken.
  std::filesystem::create_directory(dir.file("folder"));
  // A directory is found out when saving and gives status 1; "-" is turned down as an argument and
  // gives status 2.
  result = set({"-o", dir.file("folder"), level, "1", "x=1"});
  EXPECT_EQ(1, result.status);
  EXPECT_EQ("plaxit-set: " + dir.file("folder") + ": cannot be written: it is a directory\n",
            result.err);
  EXPECT_EQ(2, set({"-o", "-", level, "1", "x=1"}).status);
}

TEST(SetProgramTest, ADryRunAndAQuietRun) {
  TempDir dir;
  const std::string level = dir.file("dock.level");
  writeFile(level, exampleLevel());
  SetResult result = set({"-n", level, "2", "y+=5"});
  EXPECT_EQ(0, result.status) << result.err;
  EXPECT_NE(std::string::npos, result.out.find("after   2      59  MODL  spitfire_1"));
  // Object 2's y is 30 and the nudge adds 5. The row shows the result 35 although no file is
  // written.
  EXPECT_NE(std::string::npos, result.out.find("  35  "));
  // rfind finds where the closing lines start, so they are compared exactly and to the end without
  // repeating the table.
  EXPECT_EQ("(dry run: nothing written; without -n the output file would be " + level +
                ".plaxed)\n1 object changed (1 value)\n",
            result.out.substr(result.out.rfind("(dry run")));
  EXPECT_EQ("dock.level\n", dir.listing());
  // A dry run checks every argument as a real one does.
  EXPECT_EQ(2, set({"--dry-run", level, "9", "y=1"}).status);
  // -q silences standard output alone: the warning still comes and the copy is still written, as
  // the listing shows.
  result = set({"-q", level, "4", "x=1"});
  EXPECT_EQ(0, result.status);
  EXPECT_EQ("", result.out);
  EXPECT_EQ("plaxit-set: warning: object 4 lies inside object 3: changing it changes object 3\n",
            result.err);
  EXPECT_EQ("dock.level\ndock.level.plaxed\n", dir.listing());
}

// Objects are numbered as the level stands before the call, while each change has to fit the bytes
// that the earlier ones left. The two calls make the same changes in both orders, and each order
// fails for a different reason.
TEST(SetProgramTest, AnEditThatEarlierEditsUndoIsAnErrorAndWritesNothing) {
  // Record 2's tag stands in record 1's room: its x=0 writes zero bytes
  // there, so record 1's room has no 11 letters any more.
  testing::RecordBytes outer;
  // The room starts at byte 32 of its record, which is byte 36 of the file, and this text makes an
  // OBJE tag stand there. The inner object's x is 8 bytes further on, at bytes 44 to 47, where the
  // outer room has "_8b" and its closing zero. Setting x=0 thus cuts the room to "OBJEroom", 8
  // letters instead of 11.
  outer.room = "OBJEroom_8b";
  TempDir dir;
  const std::string level = dir.file("nested.level");
  // The outer record ends at byte 54, but the inner one's six numbers run on to byte 68. The zero
  // bytes behind give it room for them and for its empty texts.
  writeFile(level, testing::kHeader + outer.bytes() + std::string(40, '\0'));
  const SetResult result = set({level, "2", "x=0", "1", "room=gablegarden"});
  EXPECT_EQ(2, result.status);
  EXPECT_EQ("plaxit-set: warning: object 2 lies inside object 1: changing it changes object 1\n"
            "plaxit-set: 'room=gablegarden': object 1's room no longer has 11 letters after the "
            "earlier changes of this call, so it cannot become gablegarden; nothing was written\n",
            result.err);
  // The other way round, gablegarden writes over record 2's tag.
  const SetResult reversed = set({level, "1", "room=gablegarden", "2", "x=0"});
  EXPECT_EQ(2, reversed.status);
  EXPECT_NE(std::string::npos,
            reversed.err.find("plaxit-set: 'x=0': object 2 is gone: an earlier "
                              "change of this call wrote over its tag; nothing was written\n"))
      << reversed.err;
  EXPECT_EQ("nested.level\n", dir.listing());
}

TEST(SetProgramTest, ASpreadsheetComesBackAsTheSameEditsAsArguments) {
  TempDir dir;
  const std::string level = dir.file("dock.level");
  writeFile(level, exampleLevel());
  // Listing and setting are tested as a round trip, so the CSV is what plaxit-list really prints.
  // The lambda gives runWith a callable with exactly two parameters, the paths and the streams.
  const testing::Ran listed = testing::runWith(
      [](const std::vector<std::filesystem::path>& a, ProgramStreams& s) {
        return listProgram(a, s);
      },
      {"--csv", level});
  ASSERT_EQ(0, listed.status);
  // Three cells changed, as a German spreadsheet saves them.
  std::string csv = listed.out;
  // Replaces the first match only, so `from` has to carry enough of its row to be unique. A failed
  // ASSERT leaves just this lambda, not the test; the later checks then run on an unchanged CSV.
  auto replace = [&csv](const std::string& from, const std::string& to) {
    const std::size_t at = csv.find(from);
    ASSERT_NE(std::string::npos, at) << from;
    csv.replace(at, from.size(), to);
  };
  // The neighbouring cells are part of the pattern because "30" alone could match elsewhere. The
  // three replacements are object 2's y and room and object 5's x, the same edits that are given
  // as arguments further down.
  replace(",120.5,30,1000,", ",120.5,10.5,1000,");
  replace("east_runway", "gablegarden");
  replace("willys,1e-04,", "willys,12,");
  std::string german;
  // Both signs are swapped in one pass over the characters. Two passes, first full stops to commas
  // and then commas to semicolons, would turn the decimal commas into separators too.
  for (char c : csv) german += c == ',' ? ';' : c == '.' ? ',' : c;
  // The three bytes are the UTF-8 byte-order mark. They stand directly before the first column's
  // name, so the reader has to drop them to recognise it.
  german = "\xEF\xBB\xBF" + german;
  writeFile(dir.file("edited.csv"), german);

  SetResult result = set({"--csv", dir.file("edited.csv"), "-o", dir.file("by-csv"), level});
  EXPECT_EQ(0, result.status) << result.err;
  // "-" as the file reads the changes from standard input, which is why the text is passed as the
  // second argument of set().
  result = set({"--csv=-", "-o", dir.file("by-stdin"), level}, german);
  EXPECT_EQ(0, result.status) << result.err;
  result = set({"-o", dir.file("by-arguments"), level, "2", "y=10.5", "room=gablegarden", "5",
                "x=12"});
  EXPECT_EQ(0, result.status) << result.err;
  EXPECT_EQ(readFile(dir.file("by-arguments")), readFile(dir.file("by-csv")));
  EXPECT_EQ(readFile(dir.file("by-arguments")), readFile(dir.file("by-stdin")));
  // Guards the two comparisons above: three files without any edit would be equal as well.
  EXPECT_NE(exampleLevel(), readFile(dir.file("by-csv")));

  // Exported before a later edit, the same CSV cannot undo it.
  result = set({"--csv", dir.file("edited.csv"), dir.file("by-csv")});
  EXPECT_EQ(2, result.status);
  EXPECT_EQ(0u, result.err.find("plaxit-set: " + dir.file("edited.csv") +
                                ": line 3: object 2 of the level is not what this row describes"))
      << result.err;
  // Changes come either from a file or from the arguments; giving both is a wrong call.
  EXPECT_EQ(2, set({"--csv", dir.file("edited.csv"), level, "2", "x=1"}).status);
  // As Windows PowerShell's > writes it: UTF-16 with a byte-order mark.
  std::string utf16 = "\xFF\xFE";
  // Each character gets a zero byte behind it, which is little-endian UTF-16 for ASCII text only.
  for (char c : listed.out) utf16 += std::string{c, '\0'};
  writeFile(dir.file("utf16.csv"), utf16);
  result = set({"--csv", dir.file("utf16.csv"), "-o", dir.file("by-utf16"), level});
  EXPECT_EQ(0, result.status) << result.err;
  // A CSV in which nothing was edited must give the level back byte for byte, so no number may
  // lose precision on its way through the text.
  EXPECT_EQ(exampleLevel(), readFile(dir.file("by-utf16")));
  EXPECT_EQ(1, set({"--csv", dir.file("missing.csv"), level}).status);
}

TEST(SetProgramTest, AUtf16CsvCutInTheMiddleOfACharacterWritesNothing) {
  TempDir dir;
  const std::string level = dir.file("dock.level");
  writeFile(level, exampleLevel());
  // "1,12" without the last byte would read as x = 1.
  std::string utf16 = "\xFF\xFE";
  // The text has 14 characters, so 28 bytes and 2 for the byte-order mark make 30. Without the
  // last byte 29 are left, the odd count that the message names.
  for (char c : std::string("number,x\r\n1,12")) utf16 += std::string{c, '\0'};
  const std::string cut = utf16.substr(0, utf16.size() - 1);
  writeFile(dir.file("cut.csv"), cut);
  writeFile(dir.file("whole.csv"), utf16);

  SetResult result = set({"--csv", dir.file("cut.csv"), "-o", dir.file("out"), level});
  EXPECT_EQ(2, result.status);
  EXPECT_EQ("plaxit-set: " + dir.file("cut.csv") +
                ": the file ends in the middle of a UTF-16 letter (an odd count of bytes, 29): "
                "it was cut short; nothing was written\n",
            result.err);
  // Standard input goes through the same check as a named file, and neither call may leave an
  // output.
  result = set({"--csv=-", "-o", dir.file("out"), level}, cut);
  EXPECT_EQ(2, result.status);
  EXPECT_NE(std::string::npos, result.err.find("ends in the middle of a UTF-16 letter"))
      << result.err;
  EXPECT_FALSE(std::filesystem::exists(dir.file("out")));

  // Whole, the same file is an edit.
  result = set({"--csv", dir.file("whole.csv"), "-o", dir.file("out"), level});
  EXPECT_EQ(0, result.status) << result.err;
  result = set({"--csv=-", "-o", dir.file("out-stdin"), level}, utf16);
  EXPECT_EQ(0, result.status) << result.err;
  EXPECT_EQ(readFile(dir.file("out")), readFile(dir.file("out-stdin")));
  EXPECT_NE(exampleLevel(), readFile(dir.file("out")));
}

TEST(SetProgramTest, RestoresObjectsFromTheOriginalByteForByte) {
  // Nudges that do not add up exactly, a room moved and a NaN that no
  // number typed can bring back: the original's bytes can.
  testing::RecordBytes nan_object;
  nan_object.room = "cellar_door";
  // Index 4 is ry. The bit pattern is a NaN with bits of its own in the low part, so a restore
  // that went through text or arithmetic could not give back the same four bytes.
  nan_object.numbers[4] = std::bit_cast<float>(0x7FC01234u);
  const std::string original = testing::kHeader + testing::model().bytes() + nan_object.bytes();
  // The edits make edited.level from the original, and `restored` names what is then taken back.
  // Adding 100000 to a float and subtracting it again can lose low bits of x, so the reverse nudge
  // is no substitute for a restore.
  static const struct {
    std::vector<std::string> edits;  // on the original, writing the copy
    std::vector<std::string> restored;
    // The objects that stay as edited (0 for none).
    int kept;
  } cases[] = {
      {{"1", "x+=100000", "1", "x-=100000", "2", "ry=1", "room=gablegarden"}, {"all"}, 0},
      {{"1", "x+=100000", "1", "x-=100000", "2", "ry=1", "room=gablegarden"}, {"2", "1"}, 0},
      {{"1", "z=5", "2", "ry=1"}, {"2"}, 1},
      {{"1", "z=5", "2", "ry=1"}, {"1"}, 2},
  };
  for (const auto& c : cases) {
    TempDir dir;
    writeFile(dir.file("a.level"), original);
    std::vector<std::string> args = {"-o", dir.file("edited.level"), dir.file("a.level")};
    args.insert(args.end(), c.edits.begin(), c.edits.end());
    ASSERT_EQ(0, set(args).status);
    const std::string edited = readFile(dir.file("edited.level"));
    // Here --restore names the original to take bytes from, the last path is the edited level to
    // start from, and the result goes to a third file, so both sources stay available for the
    // comparison.
    args = {"-o", dir.file("back.level"), "--restore", dir.file("a.level"),
            dir.file("edited.level")};
    args.insert(args.end(), c.restored.begin(), c.restored.end());
    const SetResult result = set(args);
    EXPECT_EQ(0, result.status) << result.err;
    const std::string back = readFile(dir.file("back.level"));
    // The model's bytes end where the OBJE record starts.
    const std::size_t split = testing::kHeader.size() + testing::model().bytes().size();
    // The file is compared in two halves, one per object: the half of the object in `kept` must
    // equal the edited level, the other the original. With 0 both halves must equal the original.
    EXPECT_EQ(c.kept == 1 ? edited.substr(0, split) : original.substr(0, split),
              back.substr(0, split));
    EXPECT_EQ(c.kept == 2 ? edited.substr(split) : original.substr(split), back.substr(split));
    EXPECT_NE(std::string::npos, result.out.find("after   "));
  }
}

// A restore copies bytes at the same offset, so the object must stand there in both files with the
// same tag and a room of the same length. Anything else is refused and nothing is written.
TEST(SetProgramTest, RefusesARestoreThatCannotBeExact) {
  testing::RecordBytes object;
  const std::string level = testing::kHeader + object.bytes();
  testing::RecordBytes other_room = object;
  other_room.room = "stable";  // as long as "hangar"
  testing::RecordBytes longer_room = object;
  longer_room.room = "hangar_2";
  testing::RecordBytes model_there = testing::model();
  // The first row is the accepted one: the room differs but has 6 letters in both files. The "x"
  // in front shifts the original's object from offset 4 to 5, so none is found at 4; with the MODL
  // record an object is there but its tag is another.
  static const struct {
    std::string original;
    std::vector<std::string> restored;
    int status;
    const char* message;
  } cases[] = {
      {testing::kHeader + other_room.bytes(), {"1"}, 0, ""},
      {testing::kHeader + longer_room.bytes(), {"1"}, 2,
       "original.level: object 1's room has 6 letters, in the original 8: only a room of the "
       "same length can be restored"},
      {testing::kHeader + "x" + object.bytes(), {"all"}, 2,
       "original.level: object 1 (OBJE at offset 4) is not in the original at that offset"},
      {testing::kHeader + model_there.bytes(), {"1"}, 2,
       "original.level: object 1 (OBJE at offset 4) is not in the original at that offset"},
      {level, {"2"}, 2, "object 2: no such object (the level has 1)"},
      {level, {"1", "all"}, 2, "'all': expected an object number, or all alone"},
      {level, {}, 2, "no object given to restore (N... or all)"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    writeFile(dir.file("a.level"), level);
    writeFile(dir.file("original.level"), c.original);
    std::vector<std::string> args = {"--restore=" + dir.file("original.level"),
                                     dir.file("a.level")};
    args.insert(args.end(), c.restored.begin(), c.restored.end());
    const SetResult result = set(args);
    EXPECT_EQ(c.status, result.status) << c.message;
    if (c.status == 0) {
      // The room is the sole difference between the two levels, so restoring it makes the copy
      // equal to the original as a whole.
      EXPECT_EQ(c.original, readFile(dir.file("a.level.plaxed")));
      continue;
    }
    EXPECT_NE(std::string::npos, result.err.find(c.message)) << result.err;
    EXPECT_EQ("a.level\noriginal.level\n", dir.listing()) << c.message;
  }
}

// The default output may already hold edits from an earlier call, and a new call starts from the
// level, not from that copy. The steps follow one copy through refusal, --again and --force, each
// relying on the state the step before has left.
TEST(SetProgramTest, AChainOfCallsCannotDropEdits) {
  TempDir dir;
  const std::string level = dir.file("dock.level");
  const std::string plaxed = level + ".plaxed";
  writeFile(level, exampleLevel());
  ASSERT_EQ(0, set({level, "2", "y=10.5"}).status);
  ASSERT_EQ(0, set({"--again", level, "5", "x=12"}).status);
  EXPECT_EQ(walked("03 10.5 0002 12 1"), readFile(plaxed));

  // Forgetting to go on from the copy: nothing is written, and the message
  // names the objects and both ways on.
  SetResult result = set({level, "1", "x=1"});
  EXPECT_EQ(2, result.status);
  EXPECT_EQ("plaxit-set: " + plaxed + " holds changes that " + level +
                " has not: objects 2 and 5 differ from the level; nothing was written\n"
                "plaxit-set: to add to them, edit that copy again: add --again (or -o " +
                plaxed + " " + plaxed + " in place of " + level + ")\n"
                "plaxit-set: to start again from " + level + ", add --force, which replaces " +
                plaxed + "\n",
            result.err);
  EXPECT_EQ(walked("03 10.5 0002 12 1"), readFile(plaxed));
  // A dry run refuses like a real one, so it does not promise a write that would then fail.
  EXPECT_EQ(2, set({"-n", level, "1", "x=1"}).status);

  // A call that writes every byte that differs drops nothing of them.
  result = set({level, "2", "y=30", "5", "x=0.0001"});
  EXPECT_EQ(0, result.status) << result.err;
  EXPECT_EQ(exampleLevel(), readFile(plaxed));

  // --force replaces the copy, and says so.
  ASSERT_EQ(0, set({"--again", level, "3", "z=1"}).status);
  result = set({"--force", level, "1", "x=1"});
  EXPECT_EQ(0, result.status);
  EXPECT_EQ("plaxit-set: warning: " + plaxed + " held changes that " + level +
                " has not (object 3 differs from the level); --force replaces it\n",
            result.err);
  EXPECT_EQ(walked("2 1 1"), readFile(plaxed));

  // A copy of another length (saved by another program), and bytes outside
  // every object.
  writeFile(plaxed, exampleLevel() + "x");
  result = set({level, "1", "x=1"});
  EXPECT_EQ(2, result.status);
  EXPECT_EQ(0u, result.err.find("plaxit-set: " + plaxed + " holds changes that " + level +
                                " has not: its length is " +
                                std::to_string(exampleLevel().size() + 1) +
                                " bytes, the level's " + std::to_string(exampleLevel().size())))
      << result.err;
  std::string header_changed = exampleLevel();
  // The first object starts at offset 8, so byte 5 belongs to none. Flipping one bit makes it
  // differ from the level whatever it holds.
  header_changed[5] = static_cast<char>(header_changed[5] ^ 1);
  writeFile(plaxed, header_changed);
  result = set({level, "1", "x=1"});
  EXPECT_EQ(2, result.status);
  EXPECT_NE(std::string::npos,
            result.err.find("1 run of bytes outside every object differs from the level"))
      << result.err;
  // --again goes on from the copy and --force replaces it, so they cannot be combined; --again
  // together with -o is refused too.
  EXPECT_EQ(2, set({"--again", "--force", level, "1", "x=1"}).status);
  EXPECT_EQ(2, set({"--again", "-o", level, level, "1", "x=1"}).status);
}

TEST(SetProgramTest, ACallWithoutAgainNeverNudgesWhereTheCopyDiffers) {
  // Object 5's x is 0.0001 in the level; an earlier call wrote x=12 (and
  // object 2's y=10.5) to the copy. A later call from the level may set
  // those bytes to a value (the user said what they hold), but a nudge
  // there would start from the level's 0.0001 and drop the 12.
  const std::string refused_nudge =
      "object 5 differs from the level, and 'x+=1' would nudge the level's value there, not "
      "the copy's; nothing was written\n";
  // Each row is a call made after the copy has y=10.5 in object 2 and x=12 in object 5. To be
  // accepted, a row must give both of these a set value; a nudge counts only when a set value for
  // the same field comes before it, as in x=13 and then x+=1, which gives 14.
  static const struct {
    std::vector<std::string> args;  // behind the level
    int status;
    // The copy's walk answers afterwards, or nothing when it is as before.
    const char* copy;
    std::string err_end;  // how the first line of standard error ends
  } cases[] = {
      {{"2", "y=10.5", "5", "x+=1"}, 2, nullptr, refused_nudge},
      {{"2", "y=10.5", "5", "x-=1", "z=1"}, 2, nullptr,
       "object 5 differs from the level, and 'x-=1' would nudge the level's value there, not "
       "the copy's; nothing was written\n"},
      {{"2", "y=10.5", "5", "x=13"}, 0, "03 10.5 0002 13 1", ""},
      // A set value first: the nudge adds to it, not to the level.
      {{"2", "y=10.5", "5", "x=13", "x+=1"}, 0, "03 10.5 0002 14 1", ""},
      // Left unwritten, as before.
      {{"5", "x=13"}, 2, nullptr, "object 2 differs from the level; nothing was written\n"},
      {{"2", "y+=0", "5", "x=13"}, 2, nullptr,
       "object 2 differs from the level, and 'y+=0' would nudge the level's value there, not "
       "the copy's; nothing was written\n"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    const std::string level = dir.file("dock.level");
    writeFile(level, exampleLevel());
    // Puts the two edits into a fresh copy for every case, so a case that succeeds does not change
    // what the next one meets.
    ASSERT_EQ(0, set({level, "2", "y=10.5", "5", "x=12"}).status);
    std::vector<std::string> args = {"-q", level};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const SetResult result = set(args);
    EXPECT_EQ(c.status, result.status) << c.err_end << result.err;
    // Without a row's own answers the copy must still hold the two edits made at the start of the
    // case, untouched by the refused call.
    EXPECT_EQ(walked(c.copy != nullptr ? c.copy : "03 10.5 0002 12 1"),
              readFile(level + ".plaxed"))
        << c.err_end;
    // If standard error is empty, find gives npos and adding 1 wraps it to 0, so the first line is
    // empty too. An empty err_end fits any line; the accepted cases are therefore judged by their
    // status and the copy.
    const std::string first_line = result.err.substr(0, result.err.find('\n') + 1);
    EXPECT_TRUE(first_line.ends_with(c.err_end)) << result.err;
  }
  // --again adds to the copy; --force starts again from the level, and says
  // what it replaced.
  TempDir dir;
  const std::string level = dir.file("dock.level");
  writeFile(level, exampleLevel());
  ASSERT_EQ(0, set({"-q", level, "5", "x=12"}).status);
  // The nudge starts from a different value depending on the option. With --again it is the copy's
  // 12, which gives 13; with --force further down it is the level's 0.0001, which gives 1.0001.
  ASSERT_EQ(0, set({"-q", "--again", level, "5", "x+=1"}).status);
  EXPECT_EQ(walked("0000 2 13 1"), readFile(level + ".plaxed"));
  const SetResult forced = set({"-q", "--force", level, "5", "x+=1"});
  EXPECT_EQ(0, forced.status);
  EXPECT_NE(std::string::npos, forced.err.find("'x+=1' would nudge the level's value there"))
      << forced.err;
  EXPECT_EQ(walked("0000 2 1.0001 1"), readFile(level + ".plaxed"));
}

TEST(SetProgramTest, ARestoreTakesOnlyTheSameObject) {
  // The original holds other objects at the same offsets with the same tags
  // and rooms: a level that is not the one edited.
  testing::RecordBytes crate, other_label, other_type, other_name = testing::model();
  // The same length keeps object 2 at the same offset in both files, so it is the text that gives
  // the other object away and not its position.
  other_label.label = "ammo_";  // as long as "crate"
  other_type.type = "bin";
  other_name.name = "spit02";
  // The crate's record takes 45 bytes: tag and type 4 each, six numbers 24, "hangar" and "crate"
  // with their closing zeros 7 and 6. Behind the 4-byte header that puts the MODL record at offset
  // 49, as the messages say.
  const std::string level = testing::kHeader + crate.bytes() + testing::model().bytes();
  // The identity check also applies to a restore of a single field, as the row with "1:y" shows.
  // When several objects fail, the first is explained in full and the others are only listed by
  // number.
  static const struct {
    std::string original;
    std::vector<std::string> restored;
    const char* message;
  } cases[] = {
      {testing::kHeader + other_label.bytes() + testing::model().bytes(), {"1"},
       "object 1 (OBJE 'crate' at offset 4) is another object in the original: its label "
       "there is 'ammo_', and only the same object (tag, label, type and name) is restored\n"},
      {testing::kHeader + other_type.bytes() + testing::model().bytes(), {"1:y"},
       "object 1 (OBJE 'crate' at offset 4) is another object in the original: its type "
       "there is 'bin', and only the same object (tag, label, type and name) is restored\n"},
      {testing::kHeader + crate.bytes() + other_name.bytes(), {"all"},
       "object 2 (MODL 'spitfire' at offset 49) is another object in the original: its name "
       "there is 'spit02', and only the same object (tag, label, type and name) is "
       "restored\n"},
      // Every object that cannot be restored is named.
      {testing::kHeader + other_label.bytes() + other_name.bytes(), {"all"},
       "its label there is 'ammo_', and only the same object (tag, label, type and name) is "
       "restored; object 2 cannot be restored either\n"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    writeFile(dir.file("mine.level"), level);
    writeFile(dir.file("other.level"), c.original);
    std::vector<std::string> args = {"--restore", dir.file("other.level"), "-o",
                                     dir.file("mine.out"), dir.file("mine.level")};
    args.insert(args.end(), c.restored.begin(), c.restored.end());
    const SetResult result = set(args);
    EXPECT_EQ(2, result.status) << c.message;
    EXPECT_TRUE(result.err.starts_with("plaxit-set: " + dir.file("other.level") + ": object "))
        << result.err;
    EXPECT_TRUE(result.err.ends_with(c.message)) << result.err;
    EXPECT_EQ("mine.level\nother.level\n", dir.listing());
  }
}

TEST(SetProgramTest, ARestoreOfSomeFieldsKeepsTheOthers) {
  // y+=5 was wrong, x=130 was meant: 5:y takes back the y alone.
  TempDir dir;
  const std::string level = dir.file("dock.level");
  writeFile(level, exampleLevel());
  // The default copy made here is the input of all the restores below, and the level is their
  // original. Against the level it differs in four values: object 2's z and rz, and object 5's x
  // and y.
  ASSERT_EQ(0, set({"-q", level, "5", "x=130", "y+=5", "2", "z=1", "rz=2"}).status);
  // The answers describe what is still edited after the restore, counted from the unedited level.
  // Object 5's y is -7 there, so y+=5 made it -2, and the rows that keep it type -2. "all:rz"
  // counts one object, because object 5's rz was never changed and has nothing to take back.
  static const struct {
    std::vector<std::string> restored;
    const char* answers;  // of the copy afterwards
    const char* count;
  } cases[] = {
      {{"5:y"}, "0 4 1 7 2 000 2 130 1", "1 object changed (1 value)"},
      {{"2:z,rz", "5:x"}, "000 0 3 -2 1", "2 objects changed (3 values)"},
      {{"all:rz"}, "0 4 1 0002 130 3 -2 1", "1 object changed (1 value)"},
      {{"all:x,y,z,rx,ry,rz,room"}, "1", "2 objects changed (4 values)"},
  };
  for (const auto& c : cases) {
    const std::string copy = dir.file("copy.level");
    std::vector<std::string> args = {"--restore", level, "-o", copy, level + ".plaxed"};
    args.insert(args.end(), c.restored.begin(), c.restored.end());
    const SetResult result = set(args);
    EXPECT_EQ(0, result.status) << c.count << result.err;
    EXPECT_EQ(walked(c.answers), readFile(copy)) << c.count;
    EXPECT_TRUE(result.out.ends_with(std::string(c.count) + "\n")) << result.out;
  }
  // A name behind the colon must not be empty, so "5:" and "5:x," are both refused. "all" has to
  // stand alone even when it is limited to some fields.
  static const struct {
    std::vector<std::string> restored;
    const char* message;
  } wrong[] = {
      {{"5:w"}, "'5:w': unknown field 'w' (x, y, z, rx, ry, rz or room)"},
      {{"5:"}, "'5:': give the fields behind the colon, as in 5:x,z"},
      {{"5:x,"}, "'5:x,': give the fields behind the colon, as in 5:x,z"},
      {{"all:y", "2"}, "'all:y': expected an object number, or all alone"},
      {{":y"}, "':y': expected an object number, or all alone"},
  };
  for (const auto& c : wrong) {
    std::vector<std::string> args = {"--restore", level, "--again", level};
    args.insert(args.end(), c.restored.begin(), c.restored.end());
    const SetResult result = set(args);
    EXPECT_EQ(2, result.status) << c.message;
    EXPECT_EQ("plaxit-set: " + std::string(c.message) + "\nTry 'plaxit-set --help'.\n",
              result.err);
  }
}

// The table and the totals go by the bytes that differ in the end, not by the changes asked for.
TEST(SetProgramTest, OnlyWhatReallyChangesIsShownAndCounted) {
  TempDir dir;
  const std::string level = dir.file("dock.level");
  writeFile(level, exampleLevel());
  // In the last row object 5 is named first but set to the value it already holds, so only object
  // 1 is shown, with x going from 10 to 11. A nudge by zero, y-=0, likewise counts as no change.
  static const struct {
    std::vector<std::string> args;  // behind the options
    std::string out;
  } cases[] = {
      // An object restored from itself, every object, a value set to what
      // it holds: nothing changes, and the run says so.
      {{"--restore", level, level, "5"}, "nothing changed: the objects already hold these values"},
      {{"--restore", level, level, "all"},
       "nothing changed: the objects already hold these values"},
      {{level, "5", "x=0.0001", "y-=0"}, "nothing changed: the objects already hold these values"},
      // Of two objects, the one that changes.
      {{level, "5", "x=0.0001", "1", "x=11"},
       "        #  offset  tag   label       room    type  name   x  y      z  rx  ry  rz  inside\n"
       "before  1       8  OBJE  fuel_crate  hangar  box         10  0  -25.5   0   0   0\n"
       "after   1       8  OBJE  fuel_crate  hangar  box         11  0  -25.5   0   0   0\n"
       "(dry run: nothing written; without -n the output file would be " + level + ".plaxed)\n"
       "1 object changed (1 value)"},
  };
  for (const auto& c : cases) {
    // -n keeps the cases independent: no copy is ever written, so none can be found by the next
    // call in the same folder.
    std::vector<std::string> args = {"-n"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const SetResult result = set(args);
    EXPECT_EQ(0, result.status) << result.err;
    EXPECT_EQ("", result.err);
    // Comparing the end is enough for the row with a table. For the others the full output is
    // compared below, because rows printed in front of the message would pass this check.
    EXPECT_TRUE(result.out.ends_with(c.out + "\n")) << result.out;
    // No row at all where nothing changes.
    if (c.out.starts_with("nothing")) {
      EXPECT_EQ("(dry run: nothing written; without -n the output file would be " + level +
                    ".plaxed)\n" + c.out + "\n",
                result.out);
    }
  }
}

}  // namespace
}  // namespace plaxit
