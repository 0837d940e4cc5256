// Tests of the review walk (programs/review_walk.h).
#include "programs/review_walk.h"

#include <charconv>
#include <sstream>

#include <gtest/gtest.h>

#include "tests/support/level_fixture.h"

namespace plaxit {
namespace {

using testing::bytesOf;
using testing::floatBytes;
using testing::imageOf;
using testing::kHeader;
using testing::RecordBytes;

const char kMenu[] =
    "--- changes menu ---\n"
    "(0) don't change and go to the next object\n"
    "(1) don't change and skip through the rest of the file\n"
    "(2) change x position\n"
    "(3) change y position\n"
    "(4) change z position\n"
    "(5) change x rotation\n"
    "(6) change y rotation\n"
    "(7) change z rotation\n";
const char kGableGardenLine[] = "(8) make it visible in gable garden!\n";
const char kPrompt[] = "your choice: ";

// A MODL record whose room can become "gablegarden".
RecordBytes gardenModel() {
  RecordBytes r;
  r.tag = "MODL";
  r.type = "jet";
  r.numbers = {1.5f, -2.0f, 1000.0f, 0.0f, 90.0f, 123.456789f};
  r.room = "hangar_east";  // 11 bytes
  r.label = "spitfire";
  r.name = "spit01";
  return r;
}

// An OBJE record with a room of another length.
RecordBytes plainObject() {
  RecordBytes r;
  r.type = "box";
  r.numbers = {0.0f, 0.0001f, 1e6f, -7.0f, 2.5f, 0.00001f};
  r.room = "dock";
  r.label = "crate";
  return r;
}

const char kGardenModelShown[] =
    "MODL found: spitfire\n"
    "room: hangar_east\n"
    "type: jet\n"
    "name: spit01\n"
    "position: x = 1.5 y = -2 z = 1000\n"
    "rotation: x = 0 y = 90 z = 123.457\n"
    "\n";

const char kPlainObjectShown[] =
    "OBJE found: crate\n"
    "room: dock\n"
    "type: box\n"
    "position: x = 0 y = 0.0001 z = 1e+06\n"
    "rotation: x = -7 y = 2.5 z = 1e-05\n"
    "\n";

struct Walk {
  std::string output;
  std::string bytes;
};

Walk walk(const std::string& level, const std::string& answers,
          TerminalKind out_kind = TerminalKind::kNone) {
  LevelImage image = imageOf(level);
  std::istringstream in(answers);
  std::ostringstream out;
  reviewWalk(image, in, out, out_kind);
  return {out.str(), bytesOf(image)};
}

const std::string kLevel =
    kHeader + "x" + gardenModel().bytes() + "yz" + plainObject().bytes();
// Where the fields of the two records of kLevel stand.
const std::size_t kModelAt = 5;
const std::size_t kObjectAt = kModelAt + gardenModel().bytes().size() + 2;

std::string withNumber(std::string bytes, std::size_t at, float value) {
  return bytes.replace(at, 4, floatBytes(value));
}

TEST(ReviewWalkTest, ShowsEveryRecordWithItsMenu) {
  // Without answers (input ended from the start) every record passes as if
  // 0 had been typed, and every prompt runs on into the next record.
  for (const char* answers : {"0\n0\n", " 0 0", ""}) {
    const Walk result = walk(kLevel, answers);
    EXPECT_EQ(std::string(kGardenModelShown) + kMenu + kGableGardenLine + kPrompt +
                  kPlainObjectShown + kMenu + kPrompt,
              result.output)
        << answers;
    EXPECT_EQ(kLevel, result.bytes) << answers;
  }
}

TEST(ReviewWalkTest, ChangesNumbers) {
  static const struct {
    const char* answers;
    std::size_t field;  // offset in the MODL record
    float value;
    const char* prompt;
  } cases[] = {
      {"2\n10.5\n0\n0\n", 8, 10.5f, "change x position to: "},
      {"3\n10.5\n0\n0\n", 12, 10.5f, "change y position to: "},
      {"4 -3 0 0", 16, -3.0f, "change z position to: "},
      {"5\n1e-50\n0\n0\n", 20, 0.0f, "change x rotation to: "},
      {"6\n2e3\n0\n0\n", 24, 2000.0f, "change y rotation to: "},
      {"7\n.25\n0\n0\n", 28, 0.25f, "change z rotation to: "},
      {"25\n0\n0\n", 8, 5.0f, "change x position to: "},  // 2, then 5 at once
  };
  for (const auto& c : cases) {
    const Walk result = walk(kLevel, c.answers);
    EXPECT_EQ(withNumber(kLevel, kModelAt + c.field, c.value), result.bytes)
        << c.answers;
    // The prompt comes right after "your choice: "; the record is shown again.
    const std::string expected_change =
        std::string(kPrompt) + c.prompt + "MODL found: spitfire\n";
    EXPECT_NE(std::string::npos, result.output.find(expected_change)) << c.answers;
  }
}

TEST(ReviewWalkTest, ShowsTheChangedRecordAgain) {
  const Walk result = walk(kLevel, "3\n10.5\n0\n1\n");
  const std::string changed =
      "MODL found: spitfire\n"
      "room: hangar_east\n"
      "type: jet\n"
      "name: spit01\n"
      "position: x = 1.5 y = 10.5 z = 1000\n"
      "rotation: x = 0 y = 90 z = 123.457\n"
      "\n";
  EXPECT_EQ(std::string(kGardenModelShown) + kMenu + kGableGardenLine + kPrompt +
                "change y position to: " + changed + kMenu + kGableGardenLine +
                kPrompt + kPlainObjectShown + kMenu + kPrompt,
            result.output);
}

TEST(ReviewWalkTest, MovesToGableGardenWhereOffered) {
  const Walk result = walk(kLevel, "8\n0\n8\n0\n");
  std::string expected_bytes = kLevel;
  expected_bytes.replace(kModelAt + 32, 11, "gablegarden");
  EXPECT_EQ(expected_bytes, result.bytes);
  // Shown again in the garden, still offering the move; the OBJE record's
  // 4-byte room offers nothing, and 8 there only shows it again.
  const std::string in_garden =
      "MODL found: spitfire\nroom: gablegarden\ntype: jet\nname: spit01\n";
  EXPECT_NE(std::string::npos,
            result.output.find(std::string(kPrompt) + in_garden));
  EXPECT_NE(std::string::npos,
            result.output.find(std::string(kPrompt) + kPlainObjectShown + kMenu + kPrompt));
  const std::size_t second_model = result.output.find(in_garden);
  EXPECT_NE(std::string::npos,
            result.output.find(kGableGardenLine, second_model));
}

TEST(ReviewWalkTest, OtherCharactersShowTheRecordAgain) {
  for (const char* answers : {"9\n0\n0\n", "x 0 0", "?0 0", "8\n0\n0\n"}) {
    const std::string level = kHeader + plainObject().bytes();
    const Walk result = walk(level, answers);
    EXPECT_EQ(level, result.bytes) << answers;
    EXPECT_EQ(std::string(kPlainObjectShown) + kMenu + kPrompt + kPlainObjectShown +
                  kMenu + kPrompt,
              result.output)
        << answers;
  }
}

TEST(ReviewWalkTest, TextAfterANumberIsTheNextChoice) {
  // "1.5x": 1.5 is stored, x shows the record once more, 0 moves on.
  const Walk result = walk(kLevel, "2\n1.5x0\n0\n");
  EXPECT_EQ(withNumber(kLevel, kModelAt + 8, 1.5f), result.bytes);
  std::size_t shown = 0;
  for (std::size_t at = 0; (at = result.output.find("MODL found:", at)) != std::string::npos; ++at)
    ++shown;
  EXPECT_EQ(3u, shown);
}

TEST(ReviewWalkTest, FailedNumberPassesTheRestWithoutTheUser) {
  static const struct {
    const char* answers;
    const char* prompt;
  } cases[] = {
      {"7\nx\n0\n0\n", "change z rotation to: "},      // no number
      {"4\n1e39\n0\n0\n", "change z position to: "},   // too large
      {"2\n", "change x position to: "},                // input ended
  };
  for (const auto& c : cases) {
    const Walk result = walk(kLevel, c.answers);
    // The field keeps its value, and no later answer is read: the record is
    // shown once more and the next one passes as if 0 had been typed.
    EXPECT_EQ(kLevel, result.bytes) << c.answers;
    EXPECT_EQ(std::string(kGardenModelShown) + kMenu + kGableGardenLine + kPrompt +
                  c.prompt + kGardenModelShown + kMenu + kGableGardenLine + kPrompt +
                  kPlainObjectShown + kMenu + kPrompt,
              result.output)
        << c.answers;
  }
}

TEST(ReviewWalkTest, SkipEndsTheWalkAndKeepsEarlierChanges) {
  const std::string level = kLevel + plainObject().bytes() + gardenModel().bytes();
  const Walk result = walk(level, "2 9 1 0 0 0");
  EXPECT_EQ(withNumber(level, kModelAt + 8, 9.0f), result.bytes);
  EXPECT_EQ(std::string::npos, result.output.find("OBJE found"));
  EXPECT_EQ(kPrompt, result.output.substr(result.output.size() - sizeof kPrompt + 1));
}

TEST(ReviewWalkTest, FindsRecordsInsideTextsOfRecordsShownBefore) {
  RecordBytes outer = plainObject();
  outer.label = "xMODLjetABCDEFGHIJKLMNOPQRSTUVW";
  const std::string level = kHeader + outer.bytes() + "room" + std::string(3, '\0');
  const Walk result = walk(level, "");
  EXPECT_NE(std::string::npos,
            result.output.find(std::string(kPrompt) + "MODL found: \nroom: oom\n"));
}

TEST(ReviewWalkTest, AnEditThatWritesATagIsFoundFurtherOn) {
  // 3236.14 is stored as the bytes "OBJE"; zero bytes behind make it fit.
  RecordBytes r = plainObject();
  r.room = "";
  r.label = "";
  const std::string level = kHeader + r.bytes() + std::string(40, '\0');
  const Walk before = walk(level, "");
  EXPECT_EQ(std::string::npos, before.output.find("OBJE found", 1));
  const unsigned char obje[4] = {'O', 'B', 'J', 'E'};
  char typed[32];
  const auto end = std::to_chars(typed, typed + sizeof typed, decodeFloat32(obje)).ptr;
  const Walk after = walk(level, "7 " + std::string(typed, end) + " 0 0");
  EXPECT_EQ("OBJE", after.bytes.substr(4 + 28, 4));
  const std::size_t first = after.output.find("OBJE found");
  EXPECT_NE(std::string::npos, after.output.find("OBJE found", first + 1));
}

TEST(ReviewWalkTest, ControlCharactersReachOnlyAFileOrAPipe) {
  // Escape sequences that would retitle the window and clear the screen.
  RecordBytes hostile = gardenModel();
  hostile.label = "\x1b]0;owned\x07\x1b[2J";
  hostile.room = "r\x7fo\x01om\r\nxxx";  // 11 bytes: offers the garden
  hostile.type = "j\x1bt";
  hostile.name = "(over)\bwriting";
  const std::string level = kHeader + hostile.bytes();
  static const struct {
    TerminalKind kind;
    const char* shown;
  } cases[] = {
      {TerminalKind::kNone,
       "MODL found: \x1b]0;owned\x07\x1b[2J\nroom: r\x7fo\x01om\r\nxxx\n"
       "type: j\x1bt\nname: (over)\bwriting\n"},
      {TerminalKind::kUtf8,
       "MODL found: ?]0;owned??[2J\nroom: r?o?om??xxx\n"
       "type: j?t\nname: (over)?writing\n"},
  };
  for (const auto& c : cases) {
    const Walk result = walk(level, "8 0", c.kind);
    EXPECT_EQ(0u, result.output.find(c.shown)) << result.output;
    // Only what is shown differs: the move into the garden still works.
    EXPECT_NE(std::string::npos, result.output.find("room: gablegarden\n"));
  }
}

}  // namespace
}  // namespace plaxit
