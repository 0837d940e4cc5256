// Tests of the run frame (programs/run_frame.h).
#include "programs/run_frame.h"

#include <filesystem>
#include <sstream>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/level_fixture.h"
#include "tests/support/program_run.h"
#include "tests/support/temp_dir.h"

namespace plaxit {
namespace {

using testing::kHeader;
using testing::readFile;
using testing::RecordBytes;
using testing::TempDir;
using testing::writeFile;

const std::string kBanner =
    std::string(60, '=') + "\n" +
    "WARNING: This is only a quick hack that makes moving objects in Airfix "
    "Dogfighter .level files possible.\n"
    "It works, but doesn't check for errors, so always keep backup copies of "
    "your level files!\n" +
    std::string(60, '=') + "\n";

const std::string kClosing =
    "WARNING: This output file may not work with Airfix Dogfighter!\n"
    " You have to successfully load&save it at least once in the game's Level "
    "Editor before anything else!\n"
    "(over)writing output file ";

using RunResult = testing::Ran;

// Runs the frame on `args`, the first standing for the program's name.
RunResult run(std::vector<std::string> args, const std::string& answers = "") {
  return testing::runWith(runFrame, std::vector<std::string>(args.begin() + 1, args.end()),
                          answers);
}

TEST(RunFrameTest, UsageWithoutALevelFile) {
  const RunResult result = run({"plaxit-renamed"});
  EXPECT_EQ(0, result.status);
  EXPECT_EQ(kBanner + "\nsyntax:\nplaxit infile.level\n", result.out);
  EXPECT_EQ("", result.err);
}

TEST(RunFrameTest, HelpAndVersion) {
  static const struct {
    std::vector<std::string> args;
    std::string out;
  } cases[] = {
      {{"plaxit", "--help"}, kBanner + "\nsyntax:\nplaxit infile.level\n"},
      {{"plaxit", "-h", "ignored"}, kBanner + "\nsyntax:\nplaxit infile.level\n"},
      {{"plaxit", "--version"}, "plaxit " PLAXIT_VERSION "\n"},
  };
  for (const auto& c : cases) {
    const RunResult result = run(c.args);
    EXPECT_EQ(0, result.status) << c.args[1];
    EXPECT_EQ(c.out, result.out) << c.args[1];
    EXPECT_EQ("", result.err) << c.args[1];
  }
  // A level file of such a name is given with a folder in front.
  TempDir dir;
  writeFile(dir.file("--help"), kHeader);
  const RunResult result = run({"plaxit", dir.file("--help")});
  EXPECT_EQ(0, result.status);
  EXPECT_EQ(kHeader, readFile(dir.file("--help.plaxed")));
}

TEST(RunFrameTest, RejectsAFileWithoutTheLevelHeader) {
  TempDir dir;
  for (const std::string bytes : {"fhou and more", "FHO", "", " FHOU"}) {
    const std::string path = dir.file("bad.level");
    writeFile(path, bytes);
    const RunResult result = run({"plaxit", path});
    // A failure, as the companions say for the same file.
    EXPECT_EQ(1, result.status) << bytes;
    EXPECT_EQ(kBanner, result.out) << bytes;
    EXPECT_EQ("\nerror:\n" + path + " is not a valid level file!\n", result.err) << bytes;
    EXPECT_EQ("bad.level\n", dir.listing()) << bytes;
  }
}

TEST(RunFrameTest, UnreadableLevelFileEndsWithStatusOne) {
  TempDir dir;
  const std::string path = dir.file("missing.level");
  const RunResult result = run({"plaxit", path});
  EXPECT_EQ(1, result.status);
  EXPECT_EQ(kBanner, result.out);
  EXPECT_EQ(0u, result.err.find("\nerror:\n" + path + " cannot be read: ")) << result.err;
  EXPECT_EQ("", dir.listing());
}

TEST(RunFrameTest, CopiesALevelWithoutRecordsByteForByte) {
  TempDir dir;
  const std::string bytes = kHeader + std::string("\0\r\n\x1a OBJ MOD", 12);
  const std::string path = dir.file("plain.level");
  writeFile(path, bytes);
  const RunResult result = run({"plaxit", path, dir.file("ignored.level")});
  EXPECT_EQ(0, result.status);
  EXPECT_EQ(kBanner + kClosing + path + ".plaxed\n", result.out);
  EXPECT_EQ("", result.err);
  EXPECT_EQ(bytes, readFile(path));
  EXPECT_EQ(bytes, readFile(path + ".plaxed"));
  EXPECT_EQ("plain.level\nplain.level.plaxed\n", dir.listing());
}

TEST(RunFrameTest, WritesTheEditsAndLeavesTheInput) {
  TempDir dir;
  const std::string bytes = kHeader + RecordBytes().bytes();
  const std::string path = dir.file("one.level");
  writeFile(path, bytes);
  const RunResult result = run({"plaxit", path}, "2\n10.5\n1\n");
  EXPECT_EQ(0, result.status);
  EXPECT_EQ(bytes, readFile(path));
  std::string expected = bytes;
  expected.replace(4 + 8, 4, testing::floatBytes(10.5f));
  EXPECT_EQ(expected, readFile(path + ".plaxed"));
  // The last prompt runs on into the closing lines.
  EXPECT_NE(std::string::npos, result.out.find("your choice: " + kClosing));
}

TEST(RunFrameTest, AnOlderOutputWithOtherChangesIsKeptAsANumberedBackup) {
  // The level's one object: x at bytes 12 to 15, y at 16 to 19.
  const std::string bytes = kHeader + RecordBytes().bytes();
  const auto with = [&bytes](float x, float y) {
    std::string edited = bytes;
    edited.replace(4 + 8, 4, testing::floatBytes(x));
    edited.replace(4 + 12, 4, testing::floatBytes(y));
    return edited;
  };
  static const struct {
    const char* what;
    std::string older;       // empty: none
    std::vector<const char*> backups;  // that stand before the run
    const char* kept;        // the backup made, or nothing
  } cases[] = {
      {"no older output", "", {}, nullptr},
      {"an older output of no changes", bytes, {}, nullptr},
      {"the change this run makes too", with(10.5f, 2), {}, nullptr},
      {"another change", with(1, 7), {}, "one.level.plaxed.~1~"},
      {"another value of the field this run sets", with(99, 2), {}, "one.level.plaxed.~1~"},
      {"another length", bytes + "x", {}, "one.level.plaxed.~1~"},
      {"another change, beside backups", with(1, 7), {"one.level.plaxed.~1~",
                                                      "one.level.plaxed.~3~"},
       "one.level.plaxed.~4~"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    const std::string path = dir.file("one.level");
    writeFile(path, bytes);
    if (!c.older.empty()) writeFile(path + ".plaxed", c.older);
    for (const char* backup : c.backups) writeFile(dir.file(backup), "earlier");
    const RunResult result = run({"plaxit", path}, "2\n10.5\n1\n");
    EXPECT_EQ(0, result.status) << c.what;
    // The dialogue stays as designed; the backup is told after it.
    EXPECT_TRUE(result.out.starts_with(kBanner + "OBJE found: crate\n")) << c.what;
    EXPECT_TRUE(result.out.ends_with(kClosing + path + ".plaxed\n")) << c.what;
    EXPECT_EQ(with(10.5f, 2), readFile(path + ".plaxed")) << c.what;
    if (c.kept == nullptr) {
      EXPECT_EQ("", result.err) << c.what;
      continue;
    }
    EXPECT_EQ("plaxit: " + path + ".plaxed: held changes that this run did not make: the older "
                  "file is kept as " + dir.file(c.kept) + "\n",
              result.err)
        << c.what;
    EXPECT_EQ(c.older, readFile(dir.file(c.kept))) << c.what;
    for (const char* backup : c.backups) EXPECT_EQ("earlier", readFile(dir.file(backup)));
  }
}

TEST(RunFrameTest, AnOutputThatCannotBeSavedEndsTheRunBeforeAnyQuestion) {
  TempDir dir;
  const std::string path = dir.file("in.level");
  writeFile(path, kHeader + RecordBytes().bytes());
  std::filesystem::create_directory(path + ".plaxed");
  const RunResult result = run({"plaxit", path}, "2\n10.5\n1\n");
  EXPECT_EQ(1, result.status);
  EXPECT_EQ(kBanner, result.out);
  EXPECT_EQ("\nerror:\n" + path + ".plaxed cannot be written: it is a directory\n",
            result.err);
  EXPECT_EQ("in.level\nin.level.plaxed\n", dir.listing());
  EXPECT_TRUE(std::filesystem::is_empty(path + ".plaxed"));
}

TEST(RunFrameTest, AnswersThatCannotBeUsedAreReportedAfterTheSave) {
  TempDir dir;
  const std::string bytes = kHeader + RecordBytes().bytes();
  const std::string path = dir.file("one.level");
  writeFile(path, bytes);
  const std::string ten = " to \"change y position to:\" at object 1 ";
  const std::string passed = "; the remaining objects were passed unchanged\n";
  const auto more = [&](const std::string& answer, const std::string& stored) {
    return "plaxit: answer \"" + answer + "\"" + ten + "has more behind its number: " +
           stored + " was stored, and the rest was read as further answers\n";
  };
  // `text` (ASCII) as UTF-16 little-endian with a byte-order mark, less
  // its last `cut` bytes.
  const auto utf16 = [](const std::string& text, std::size_t cut) {
    std::string wide = "\xFF\xFE";
    for (char c : text) wide += std::string{c, '\0'};
    return wide.substr(0, wide.size() - cut);
  };
  const struct {
    std::string answers;
    // What the output file holds, as the walk reads the answers: a comma
    // is a choice that changes nothing, and 5 asks for the x rotation.
    float stored_y, stored_rx;
    std::string err;
  } cases[] = {
      {"3\n10.5\n1\n", 10.5f, 4.0f, ""},
      {"", 2.0f, 4.0f, ""},                   // the end of a script at a choice
      {"3 10,5 0", 10.0f, 0.0f,
       "plaxit: answer \"10,5\"" + ten + "has a comma in its number: the digits before "
       "it were stored, and the rest was read as further answers\n"},
      // Anything else right behind a number: the walk reads it as the design
      // reads it (x and m change nothing, 1 skips the rest), and says so.
      {"3 1.5x 0", 1.5f, 4.0f, more("1.5x", "1.5")},
      {"3 0x1p3 0", 0.0f, 4.0f, more("0x1p3", "0")},
      {"3 10.5m 0", 10.5f, 4.0f, more("10.5m", "10.5")},
      {"3 5x 0", 5.0f, 4.0f, more("5x", "5")},
      {"3 10, 5 0", 10.0f, 0.0f, more("10,", "10")},  // no digit behind the comma
      {"3 1.5.5 0", 1.5f, 0.0f, more("1.5.5", "1.5")},
      {"3 7\t0", 7.0f, 4.0f, ""},  // white space of any kind ends a number
      {"3 7", 7.0f, 4.0f, ""},      // and so does the end of the answers
      // UTF-16 answers (Windows PowerShell 5's >) whose last byte is cut
      // off: the number or choice read without it, and the cut told.
      {utf16("3\n12", 1), 1.0f, 4.0f,
       "plaxit: the answers (UTF-16) end in the middle of a character at \"change y position "
       "to:\" at object 1: its last byte was left out" + passed},
      {utf16("3\n12\n0", 1), 12.0f, 4.0f,
       "plaxit: the answers (UTF-16) end in the middle of a character at \"your choice:\" at "
       "object 1: its last byte was left out" + passed},
      {utf16("3\n", 1), 2.0f, 4.0f,
       "plaxit: the answers (UTF-16) end in the middle of a character at \"your choice:\" at "
       "object 1: its last byte was left out" + passed},
      {utf16("3\n12\n1", 0), 12.0f, 4.0f, ""},  // whole, the same answers are fine
      {"3 ten 0", 2.0f, 4.0f, "plaxit: answer \"ten\"" + ten + "is not a number" + passed},
      {"3 1e39", 2.0f, 4.0f, "plaxit: answer \"1e39\"" + ten + "is too large for a float" + passed},
      {"3 -e5", 2.0f, 4.0f, "plaxit: answer \"-e5\"" + ten + "is not a number" + passed},
      {"3 ", 2.0f, 4.0f, "plaxit: the answers ended at \"change y position to:\" at object 1" +
                       passed},
      // Only the first such answer is told.
      {"3 1,5 3 x", 1.0f, 3.0f,
       "plaxit: answer \"1,5\"" + ten + "has a comma in its number: the digits before "
       "it were stored, and the rest was read as further answers\n"},
  };
  for (const auto& c : cases) {
    // Each run on its own: an older output of other changes is kept, and
    // told.
    std::filesystem::remove(path + ".plaxed");
    const RunResult result = run({"plaxit", path}, c.answers);
    EXPECT_EQ(c.err.empty() ? 0 : 1, result.status) << c.answers;
    EXPECT_EQ(c.err, result.err) << c.answers;
    std::string expected = bytes;
    expected.replace(4 + 12, 4, testing::floatBytes(c.stored_y));
    expected.replace(4 + 20, 4, testing::floatBytes(c.stored_rx));
    EXPECT_EQ(expected, readFile(path + ".plaxed")) << c.answers;
  }
  // The answer is cut at 40 characters.
  std::filesystem::remove(path + ".plaxed");
  const RunResult cut = run({"plaxit", path}, "3 " + std::string(45, 'w') + " 0");
  EXPECT_EQ("plaxit: answer \"" + std::string(40, 'w') + "\"" + ten + "is not a number" +
                passed,
            cut.err);
}

}  // namespace
}  // namespace plaxit
