// Tests of plaxit-map (programs/map_program.h).
#include "programs/map_program.h"
#include "map/svg_map.h"

#include <array>
#include <cmath>
#include <filesystem>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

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

using Mapped = testing::Ran;

// Runs mapProgram through runWith and returns its status, standard output and standard error. With
// "-o -" among the arguments the output is the map itself, which is how most tests below get the
// SVG to search in; without it the map goes to a file and the output is a message.
Mapped map(const std::vector<std::string>& args) { return testing::runWith(mapProgram, args); }

// The numbers of the marks whose ids start with `prefix` ("mark-",
// "outside-", "move-"), in the document's order.
std::vector<int> numbered(const std::string& svg, const std::string& prefix) {
  std::vector<int> numbers;
  // The key includes id=" so that the prefix has to start the id and text elsewhere in the map is
  // not counted.
  const std::string key = "id=\"" + prefix;
  // stoi reads digits up to the closing quote, so id="mark-12" gives 12. Searching on from at + 1
  // finds each id once, and the numbers keep the document's order, which the tests compare too.
  for (std::size_t at = svg.find(key); at != std::string::npos; at = svg.find(key, at + 1))
    numbers.push_back(std::stoi(svg.substr(at + key.size())));
  return numbers;
}

bool has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// True when mark `number` has a ring around it.
bool ringed(const std::string& svg, int number) {
  // The closing quote belongs to the search: without it, mark 1 would also be found in "mark-12".
  const std::size_t mark = svg.find("id=\"mark-" + std::to_string(number) + "\"");
  // The ring must come before the group's closing tag; a ring further on belongs to another mark.
  // When there is none at all, find gives npos, which is less than nothing, and the answer is
  // false.
  return mark != std::string::npos &&
         svg.find("class=\"ring\"", mark) < svg.find("</g>", mark);
}

// Here status 2 means a call that is refused and 1 a file that cannot be read or written, unlike
// plaxit-list, which gives 2 for both. A word that matches no record still gives a map and status
// 0.
TEST(MapProgramTest, Calls) {
  TempDir dir;
  writeFile(dir.file("dock.level"), exampleLevel());
  writeFile(dir.file("bad.level"), "fhou");
  // A folder used twice: as an output that cannot be written, and in the path "sub/../dock.level",
  // which names the level by another spelling.
  std::filesystem::create_directory(dir.path() / "sub");
  const std::string level = dir.file("dock.level");
  const std::string usage_end = "\nTry 'plaxit-map --help'.\n";
  // Some cases turn on how arguments are taken. In {"--from", level} the option uses up the level
  // as its value, so no level is left; after "--" the text --help is a file name, hence a failed
  // read with status 1 and not the usage text.
  static const struct {
    std::vector<std::string> args;
    int status;
    std::string out_starts;  // empty: nothing on standard output
    std::string err;         // the whole of it, or its start when it ends in ": "
  } cases[] = {
      {{"--help"}, 0, "usage: plaxit-map [options] LEVEL [WORD]\n", ""},
      {{level, "--help"}, 0, "usage: plaxit-map", ""},
      {{"-h", level}, 0, "usage: plaxit-map", ""},
      {{"-o", "-", level, "dock.svg"}, 0, "<?xml",
       "plaxit-map: 'dock.svg' is taken as a WORD to search for, not as a file; to name the map "
       "file, use -o FILE\n"},
      {{"--version"}, 0, "plaxit-map " PLAXIT_VERSION "\n", ""},
      {{"-o", "-", level}, 0, "<?xml", ""},
      {{"--plane=zy", "-o", "-", "--", level}, 0, "<?xml", ""},
      {{}, 2, "", "plaxit-map: no level file given" + usage_end},
      {{"--map", level}, 2, "", "plaxit-map: unknown option '--map'" + usage_end},
      {{level, "a", "b"}, 2, "",
       "plaxit-map: too many arguments from 'b' on; plaxit-map takes one level at a time" +
           usage_end},
      {{level, "--plane", "xyz"}, 2, "", "plaxit-map: unknown plane 'xyz' (xz, xy or zy)" + usage_end},
      {{level, "--plane"}, 2, "", "plaxit-map: option '--plane' needs a value" + usage_end},
      {{level, "-o"}, 2, "", "plaxit-map: option '-o' needs a value" + usage_end},
      {{"--from", level}, 2, "", "plaxit-map: no level file given" + usage_end},
      // The map never replaces a level, whatever path names it.
      {{level, "-o", level}, 2, "",
       "plaxit-map: '" + level + "' is the level file itself: a map never replaces a level" +
           usage_end},
      {{level, "-o", dir.file("sub/../dock.level")}, 2, "",
       "plaxit-map: '" + dir.file("sub/../dock.level") +
           "' is the level file itself: a map never replaces a level" + usage_end},
      {{level, "--from", dir.file("bad.level"), "-o", dir.file("./bad.level")}, 2, "",
       "plaxit-map: '" + dir.file("./bad.level") +
           "' is the original level file: a map never replaces a level" + usage_end},
      {{dir.file("missing.level")}, 1, "", "plaxit-map: " + dir.file("missing.level") + ": "},
      {{dir.file("bad.level")}, 1, "",
       "plaxit-map: " + dir.file("bad.level") +
           ": is not a level file: it does not start with FHOU\n"},
      {{"--from", dir.file("missing.level"), level}, 1, "",
       "plaxit-map: " + dir.file("missing.level") + ": "},
      {{level, "-o", dir.file("sub")}, 1, "",
       "plaxit-map: " + dir.file("sub") + ": cannot be written: it is a directory\n"},
      {{"--", "--help"}, 1, "", "plaxit-map: --help: cannot be read: "},
  };
  for (const auto& c : cases) {
    const Mapped mapped = map(c.args);
    const std::string label = c.args.empty() ? "(none)" : c.args.back();
    EXPECT_EQ(c.status, mapped.status) << label << ": " << mapped.err;
    if (c.out_starts.empty())
      EXPECT_EQ("", mapped.out) << label;
    else
      EXPECT_TRUE(mapped.out.starts_with(c.out_starts)) << label << ": " << mapped.out;
    // Messages that end in a reason from the system differ between platforms, so for these the
    // expected text ends in ": " and just the start is compared.
    if (c.err.ends_with(": "))
      EXPECT_TRUE(mapped.err.starts_with(c.err)) << label << ": " << mapped.err;
    else
      EXPECT_EQ(c.err, mapped.err) << label;
    // Checked after each case: a call that fails leaves no half-written map, and one that writes
    // to standard output leaves no file.
    EXPECT_EQ("bad.level\ndock.level\nsub\n", dir.listing()) << label;
  }
  // The cases that name the level as the output must not have touched its bytes.
  EXPECT_EQ(exampleLevel(), readFile(level));
}

TEST(MapProgramTest, WritesTheMapBesideTheLevel) {
  TempDir dir;
  writeFile(dir.file("dock.level"), exampleLevel());
  // The old map is long on purpose: if the new one were written over it without cutting the file,
  // its tail of x's would remain and the comparison with standard output below would fail.
  writeFile(dir.file("dock.level.svg"), std::string(100000, 'x'));  // an older map
  const Mapped mapped = map({dir.file("dock.level")});
  EXPECT_EQ(0, mapped.status) << mapped.err;
  EXPECT_EQ("", mapped.err);
  // Standard output carries the message when the map goes to a file, and standard error stays
  // empty.
  EXPECT_EQ("map written to " + dir.file("dock.level.svg") + "\n", mapped.out);
  EXPECT_EQ("dock.level\ndock.level.svg\n", dir.listing());
  EXPECT_EQ(exampleLevel(), readFile(dir.file("dock.level")));
  // The same map as on standard output, whole.
  EXPECT_EQ(map({"-o", "-", dir.file("dock.level")}).out, readFile(dir.file("dock.level.svg")));

  // An option works before the level as well as after it, and -o replaces the default name, the
  // level's own with .svg added.
  EXPECT_EQ(0, map({"--plane=xy", dir.file("dock.level"), "-o", dir.file("side.svg")}).status);
  EXPECT_TRUE(readFile(dir.file("side.svg")).starts_with("<?xml"));

  // An original saved as the map's name (plaxit-set -o dock.level.svg): the
  // map never replaces the level it compares with.
  writeFile(dir.file("dock.level.svg"), exampleLevel());
  // No -o is given, so the default name dock.level.svg meets the file given to --from. The check
  // has to cover the default name as well as a name the user typed.
  const Mapped over = map({"--from", dir.file("dock.level.svg"), dir.file("dock.level")});
  EXPECT_EQ(2, over.status);
  EXPECT_EQ("plaxit-map: '" + dir.file("dock.level.svg") +
                "' is the original level file: a map never replaces a level\n"
                "Try 'plaxit-map --help'.\n",
            over.err);
  EXPECT_EQ(exampleLevel(), readFile(dir.file("dock.level.svg")));
}

TEST(MapProgramTest, TheExampleLevelsFarOffAndInsideRecords) {
  TempDir dir;
  writeFile(dir.file("dock.level"), exampleLevel());
  static const struct {
    const char* plane;
    // Marks inside the map, and below it those moved to the border. Record 4 is in neither list in
    // any plane, since it lies inside record 3.
    std::vector<int> marks;
    std::vector<int> far_off;
  } cases[] = {
      // The jeep at z = 1.5e+06 is far off from above and from the side
      // along x, not along z, where its height of -7 is near the rest.
      {"xz", {1, 2, 3}, {5}},
      {"xy", {1, 2, 3, 5}, {}},
      {"zy", {1, 2, 3}, {5}},
  };
  for (const auto& c : cases) {
    const std::string svg =
        map({"--plane", c.plane, "-o", "-", dir.file("dock.level")}).out;
    EXPECT_EQ(c.marks, numbered(svg, "mark-")) << c.plane;
    EXPECT_EQ(c.far_off, numbered(svg, "outside-")) << c.plane;
    // Record 4's numbers are letters of record 3's label.
    EXPECT_TRUE(has(svg, "1 object inside another left off the map (its numbers are bytes of "
                         "the object that holds it): #4"))
        << c.plane;
    // The title counts all five records, also the one that is left off the map.
    EXPECT_TRUE(has(svg, "<title>dock.level: 5 objects</title>")) << c.plane;
  }
  const std::string svg = map({"-o", "-", dir.file("dock.level")}).out;
  EXPECT_TRUE(has(svg, "1 object stands far from the others, marked on the border: #5"));
  // Numbers take their shorter form: 0.0001 becomes 1e-04, five characters against six, while
  // 1500000 stays, as 1.5e+06 is no shorter. The last line is there because this mark stands on
  // the border and not at its position.
  EXPECT_TRUE(has(svg, "<title>#5 MODL jeep_2\nroom: garage\ntype: car\nname: willys\n"
                       "position: x = 1e-04 y = -7 z = 1500000\n"
                       "rotation: rx = 45 ry = 0 rz = -12.75\noffset: 215\n"
                       "far off: marked on the border, pointing its way</title>"));
  // The position follows the type directly: an OBJE record has no name, so the line is left out
  // and not shown empty.
  EXPECT_TRUE(has(svg, "<title>#1 OBJE fuel_crate\nroom: hangar\ntype: box\n"
                       "position: x = 10 y = 0 z = -25.5\n"));
}

TEST(MapProgramTest, AWordDrawsItsRecordsStrongly) {
  TempDir dir;
  writeFile(dir.file("dock.level"), exampleLevel());
  const std::string svg = map({"-o", "-", dir.file("dock.level"), "SPIT"}).out;
  // The class that ends in s marks a record that mentions the word, the one that ends in f a faint
  // one. The far-off record 5 on the border is made faint as well.
  EXPECT_TRUE(has(svg, " s\" id=\"mark-2\""));
  for (const char* faint : {" f\" id=\"mark-1\"", " f\" id=\"mark-3\"", " f\" id=\"outside-5\""})
    EXPECT_TRUE(has(svg, faint)) << faint;
  // Four, not five, because record 4 is not drawn. The quotes around the word are escaped for XML.
  EXPECT_TRUE(has(svg, "1 of 4 objects drawn mention &apos;SPIT&apos;."));
  // Without a word, every mark is drawn alike.
  const std::string plain = map({"-o", "-", dir.file("dock.level")}).out;
  EXPECT_FALSE(has(plain, " f\" id=")) << plain;
  EXPECT_FALSE(has(plain, " s\" id=")) << plain;
}

// Each case edits a copy of the example with plaxit-set and draws it against the original. Seen
// from above, a change of x or z gives an arrow and a change of y alone a ring; other edits give
// neither.
TEST(MapProgramTest, FromDrawsWhatMoved) {
  static const struct {
    // The arguments for plaxit-set after the level: a record's number, then its changes, and so on
    // for the next record.
    std::vector<std::string> changes;
    std::vector<int> arrows;
    std::vector<int> rings;
    std::string note;  // a note that names the edit; empty: none names it
  } cases[] = {
      {{"5", "x=12", "z=-30"}, {5}, {}, ">Moved: #5<"},  // from far off into the view
      {{"2", "y=10.5"}, {}, {2}, ">Moved: #2<"},         // across the plane only
      {{"1", "x=11", "2", "rz=90"}, {1}, {}, ">Moved: #1<"},  // a rotation is no move
      {{"1", "y=-0"}, {}, {1}, ">Moved: #1<"},           // -0 is other bytes than 0
      {{"1", "z=-25.5"}, {}, {}, ""},                    // the same value
      // Inside another: not on the map, but named.
      {{"4", "x=1"}, {}, {}, ">1 object edited that the map does not draw: #4 (inside #3)<"},
      {{"3", "ry=1"}, {}, {}, ""},  // a drawn record turned: no move
  };
  for (const auto& c : cases) {
    // A new folder for each case, so the dock.level.plaxed of one case cannot be read by the next.
    TempDir dir;
    writeFile(dir.file("dock.level"), exampleLevel());
    std::vector<std::string> set_args = {dir.file("dock.level")};
    set_args.insert(set_args.end(), c.changes.begin(), c.changes.end());
    // Without the edited file the map could not be drawn, so a failed edit ends the test here and
    // is not taken for a fault of the map.
    ASSERT_EQ(0, testing::runWith(setProgram, set_args).status);
    const Mapped mapped =
        map({"--from", dir.file("dock.level"), dir.file("dock.level.plaxed"), "-o", "-"});
    ASSERT_EQ(0, mapped.status) << mapped.err;
    EXPECT_EQ(c.arrows, numbered(mapped.out, "move-")) << c.changes[1];
    std::vector<int> rings;
    // Rings are looked for on the marks inside the map, by the numbers found there.
    for (int number : numbered(mapped.out, "mark-"))
      if (ringed(mapped.out, number)) rings.push_back(number);
    EXPECT_EQ(c.rings, rings) << c.changes[1];
    // With no note expected, neither kind of note may appear: not the list of moved records, nor
    // the one about edits the map does not draw.
    if (c.note.empty()) {
      EXPECT_FALSE(has(mapped.out, ">Moved: ")) << c.changes[1];
      EXPECT_FALSE(has(mapped.out, "the map does not draw")) << c.changes[1];
    } else {
      EXPECT_TRUE(has(mapped.out, c.note)) << c.changes[1];
    }
  }
  // The arrow's hover text tells the change.
  TempDir dir;
  writeFile(dir.file("dock.level"), exampleLevel());
  // Record 5 again, whose x and z both change: from 0.0001 and 1500000, far off, to 12 and -30
  // near the others.
  ASSERT_EQ(0, testing::runWith(setProgram, {dir.file("dock.level"), "5", "x=12", "z=-30"})
                   .status);
  const std::string svg =
      map({"--from", dir.file("dock.level"), dir.file("dock.level.plaxed"), "-o", "-"}).out;
  // The hover text gives old and new values of the axes that changed, so y is missing here. The
  // earlier level is named without its folder.
  EXPECT_TRUE(has(svg, "moved since dock.level: x 1e-04 \u2192 12, z 1500000 \u2192 -30"));
  EXPECT_TRUE(has(svg, "Since dock.level: 1 object moved in the plane (arrows), 0 only along y "
                       "(rings)."));
  // The border marks are placed by the level as it is now, so none is left once record 5 has come
  // back into view.
  EXPECT_FALSE(has(svg, "id=\"outside-"));
}

// Fifty records stand in a row along x, ten apart, and all of them move. This checks the mark for
// a move too short to draw and how a long list of numbers is broken into lines and cut.
TEST(MapProgramTest, MovesTooShortForAnArrowAndManyMovesAreNamed) {
  TempDir dir;
  std::string before = kHeader, after = kHeader;
  for (int i = 0; i < 50; ++i) {
    RecordBytes record;
    record.numbers = {static_cast<float>(i * 10), 0, 0, 0, 0, 0};
    before += record.bytes();
    // The first moves a hair, too little for an arrow; the rest by 5.
    record.numbers[0] += i == 0 ? 0.001f : 5;
    after += record.bytes();
  }
  writeFile(dir.file("before.level"), before);
  writeFile(dir.file("after.level"), after);
  const std::string svg =
      map({"--from", dir.file("before.level"), dir.file("after.level"), "-o", "-"}).out;
  // The text from the first move on, so that the two searches below look at its group and not at
  // another one's.
  const std::string first = svg.substr(svg.find("id=\"move-1\""));
  // The small mark must lie before the group's closing tag. If the class were missing, find would
  // give npos and the comparison would fail.
  EXPECT_LT(first.find("class=\"sm\""), first.find("</g>"));
  EXPECT_FALSE(ringed(svg, 1));  // a ring means a move along y only
  // The short move is among the 50: it is counted as a move in the plane and named again as too
  // short.
  EXPECT_TRUE(has(svg, ">Since before.level: 50 objects moved in the plane (arrows; 1 too short "
                       "to see: diamonds), 0 only along y (rings).<"));
  // Twelve numbers to a line and three lines make 36, so the third ends with the 14 that remain of
  // 50.
  EXPECT_TRUE(has(svg, ">Moved: #1, #2, #3, #4, #5, #6, #7, #8, #9, #10, #11, #12,<"));
  EXPECT_TRUE(has(svg, ">  #13, #14, #15, #16, #17, #18, #19, #20, #21, #22, #23, #24,<"));
  EXPECT_TRUE(has(svg, ">  #25, #26, #27, #28, #29, #30, #31, #32, #33, #34, #35, #36 and 14 "
                       "more<"));
  // The legend explains the diamond when one is drawn, and states the limit of 4 pixels.
  EXPECT_TRUE(has(svg, ">moved, under 4 px<"));
}

TEST(MapProgramTest, HoverTextsShowExactNumbersAndTextsAsTheyAre) {
  TempDir dir;
  RecordBytes record;
  // Values that a fixed number of digits would spoil: 123.456789f is stored as the float that
  // 123.45679 names, -0 has to keep its sign, and 16777216 is 2 to the 24th and must show in full.
  record.numbers = {123.456789f, 0.1f, -0.0f, 1e-7f, 16777216.0f, 0};
  record.label = "C:\\levels\\dock";
  writeFile(dir.file("exact.level"), kHeader + record.bytes());
  const std::string svg = map({"-o", "-", dir.file("exact.level")}).out;
  // The shortest text that reads back as the same float, as the CSV has it.
  EXPECT_TRUE(has(svg, "\nposition: x = 123.45679 y = 0.1 z = -0\n"
                       "rotation: rx = 1e-07 ry = 16777216 rz = 0\n"));
  // Backslashes stand single here, unlike in the JSON of plaxit-list, where each is doubled twice.
  EXPECT_TRUE(has(svg, "<title>#1 OBJE C:\\levels\\dock\n"));
}

// mapOutputRole judges the arguments alone: no level is written in this test, and none of the
// files named has to exist.
TEST(MapProgramTest, TheCallDecidesWhatStandardOutputIs) {
  static const struct {
    std::vector<std::string> args;
    // kWorkIsAFile when the map goes to a file, kWorkIsTheOutput when standard output carries the
    // result itself: the map, the help or the version. The cases show that the last -o decides and
    // that a "-o" after "--" is an operand.
    OutputRole role;
  } cases[] = {
      {{"dock.level"}, OutputRole::kWorkIsAFile},
      {{"dock.level", "-o", "map.svg"}, OutputRole::kWorkIsAFile},
      {{"-o", "-", "dock.level"}, OutputRole::kWorkIsTheOutput},
      {{"--output=-", "dock.level"}, OutputRole::kWorkIsTheOutput},
      {{"-o", "-", "-o", "map.svg", "dock.level"}, OutputRole::kWorkIsAFile},  // the last one
      {{"--", "-o", "-"}, OutputRole::kWorkIsAFile},  // operands
      {{"--help"}, OutputRole::kWorkIsTheOutput},
      {{"--version"}, OutputRole::kWorkIsTheOutput},
      {{"--map", "dock.level"}, OutputRole::kWorkIsTheOutput},  // a wrong call
  };
  for (const auto& c : cases) {
    const std::vector<std::filesystem::path> arguments(c.args.begin(), c.args.end());
    EXPECT_EQ(c.role, mapOutputRole(arguments)) << c.args[0] << " " << c.args.back();
  }
}

// Two records are compared when both number and offset agree. Record 1 stands at 4 in the first
// level and at 5 in the second, so it has no counterpart, although its position is the same, and
// it must be counted and not passed over in silence.
TEST(MapProgramTest, RecordsWithoutACounterpartAreCounted) {
  TempDir dir;
  RecordBytes crate;
  writeFile(dir.file("one.level"), kHeader + crate.bytes());
  // A byte in front moves the record: same number, other offset.
  writeFile(dir.file("two.level"), kHeader + "\x01" + crate.bytes() + crate.bytes());
  const std::string svg =
      map({"--from", dir.file("one.level"), dir.file("two.level"), "-o", "-"}).out;
  EXPECT_TRUE(has(svg, ">Since one.level: 0 objects moved in the plane (arrows), 0 only along "
                       "y (rings).<"));
  EXPECT_TRUE(has(svg, ">2 objects of either level without a counterpart of the same number "
                       "and offset in the other.<"));
}

// NaN and infinity can stand in a level's bytes but have no place on a map. They must be named in
// a note and must not upset the scale for the other records.
TEST(MapProgramTest, PositionsThatAreNoNumbersAreListed) {
  TempDir dir;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  std::string level = kHeader;
  // Records 2 to 4 have at least one such value in x or z, the two axes seen from above. Record 5
  // has one in y alone and is drawn.
  for (const std::array<float, 6>& numbers :
       {std::array<float, 6>{1, 2, 3, 0, 0, 0}, std::array<float, 6>{nan, 2, 3, 0, 0, 0},
        std::array<float, 6>{1, nan, -inf, 0, 0, 0}, std::array<float, 6>{inf, 0, nan, 0, 0, 0},
        std::array<float, 6>{5, nan, 7, 0, 0, 0}}) {
    RecordBytes record;
    record.numbers = numbers;
    level += record.bytes();
  }
  writeFile(dir.file("odd.level"), level);
  const std::string svg = map({"-o", "-", dir.file("odd.level")}).out;
  // A height that is no number does not keep a record off the map from above.
  EXPECT_EQ((std::vector<int>{1, 5}), numbered(svg, "mark-"));
  // Just the axes of the drawn plane are named: record 3 has a y of NaN too, but the note gives
  // its z alone.
  EXPECT_TRUE(has(svg, "Not drawn, a position that is not a finite number: #2 (x = nan), "
                       "#3 (z = -inf), #4 (x = inf, z = nan)"))
      << svg;
}

// The smallest levels, where the positions have no extent to scale by: no record, one record, and
// fifty on the same spot.
TEST(MapProgramTest, LevelsWithFewRecords) {
  TempDir dir;
  writeFile(dir.file("empty.level"), kHeader);
  const std::string empty = map({"-o", "-", dir.file("empty.level")}).out;
  EXPECT_TRUE(has(empty, "<title>empty.level: 0 objects</title>"));
  EXPECT_TRUE(has(empty, "The level holds no objects."));
  // Even with nothing to draw the document is complete up to its closing tag.
  EXPECT_TRUE(empty.ends_with("</svg>\n"));

  RecordBytes crate;
  writeFile(dir.file("one.level"), kHeader + crate.bytes());
  const std::string one = map({"-o", "-", dir.file("one.level")}).out;
  EXPECT_EQ((std::vector<int>{1}), numbered(one, "mark-"));
  EXPECT_TRUE(has(one, "<title>one.level: 1 object</title>"));
  // Many at one spot: one mark, which says how many and lists them.
  std::string stack = kHeader;
  for (int i = 0; i < 50; ++i) stack += crate.bytes();
  writeFile(dir.file("stack.level"), stack);
  const std::string stacked = map({"-o", "-", dir.file("stack.level")}).out;
  // The shared mark takes the number of the first record on the spot.
  EXPECT_EQ((std::vector<int>{1}), numbered(stacked, "mark-"));
  // Records on one spot have no spread, so none of them may be taken for far off.
  EXPECT_TRUE(numbered(stacked, "outside-").empty());
  EXPECT_TRUE(has(stacked, ">1<tspan class=\"b\"> \u00d750</tspan></text>"));
  EXPECT_TRUE(has(stacked, "<title>50 objects on this spot:\n#1 x = 1 y = 2 z = 3 OBJE crate, "
                           "room hangar\n#2 x = 1 y = 2 z = 3 OBJE crate, room hangar\n"));
  // The hover text lists the first 40 of the 50 and counts the other 10, so a large pile does not
  // make an endless text.
  EXPECT_TRUE(has(stacked, "\n#40 x = 1 y = 2 z = 3 OBJE crate, room hangar\nand 10 more</title>"));
  // The legend counts objects, not marks.
  EXPECT_TRUE(has(stacked, ">hangar (50)<"));
}

TEST(MapProgramTest, AMoveFromNoNumberGetsANoteNotAnArrow) {
  TempDir dir;
  RecordBytes before, after;
  before.numbers = {std::numeric_limits<float>::quiet_NaN(), 0, 0, 0, 0, 0};
  // The new position is finite, so the record has a mark on the map; what is missing is a point
  // for the arrow to start from.
  after.numbers = {3, 0, 3, 0, 0, 0};
  RecordBytes other;
  writeFile(dir.file("before.level"), kHeader + before.bytes() + other.bytes());
  writeFile(dir.file("after.level"), kHeader + after.bytes() + other.bytes());
  const Mapped mapped =
      map({"--from", dir.file("before.level"), dir.file("after.level"), "-o", "-"});
  ASSERT_EQ(0, mapped.status) << mapped.err;
  EXPECT_EQ(std::vector<int>{}, numbered(mapped.out, "move-"));
  // A ring would say that the record moved along y alone, which cannot be told when the old x was
  // not a number.
  EXPECT_FALSE(ringed(mapped.out, 1));
  EXPECT_TRUE(has(mapped.out, "1 object moved from a position that was not a finite number "
                              "(no arrow): #1"));
}

// A label or room comes from the level's bytes and may hold anything. Characters that reorder a
// line are replaced, and very long texts are shortened before they reach the SVG.
TEST(MapProgramTest, TextsThatCouldReorderOrFloodAreCut) {
  TempDir dir;
  RecordBytes hostile;
  hostile.label = "abc\xe2\x80\xaegpj.exe\xe2\x81\xa6";  // right-to-left override, isolate
  // A room of 1,048,576 letters. In the hover text "room: " takes six columns and the mark for the
  // cut one, which leaves the kHoverColumns - 7 letters expected below.
  hostile.room = std::string(1 << 20, 'r');
  writeFile(dir.file("h.level"), kHeader + hostile.bytes());
  const Mapped mapped = map({"-o", "-", dir.file("h.level")});
  ASSERT_EQ(0, mapped.status) << mapped.err;
  EXPECT_FALSE(has(mapped.out, "\xe2\x80\xae"));
  EXPECT_FALSE(has(mapped.out, "\xe2\x81\xa6"));
  // Each of the two direction characters becomes one replacement character, U+FFFD, so the reader
  // sees that something stood there and the letters keep their order.
  EXPECT_TRUE(has(mapped.out, "abc\xef\xbf\xbdgpj.exe\xef\xbf\xbd"));
  // The long room shows as its start and a mark, in the legend and in the
  // hover text; the map stays small.
  EXPECT_TRUE(has(mapped.out, std::string(kHoverColumns - 7, 'r') + "\xe2\x80\xa6"));
  // Under 20,000 bytes for a room of over a million: the full text must not have been kept
  // anywhere in the map.
  EXPECT_LT(mapped.out.size(), 20000u);
}

}  // namespace
}  // namespace plaxit
