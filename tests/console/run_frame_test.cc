/*
 * Drives a whole console run of the level editor with string streams in place of the console, and
 * checks its exit status, both outputs and the files left in a temporary folder. A test writes its
 * input level first, then passes the path and any scripted answers to run(). Successful runs save
 * next to the input, under its name plus ".plaxed", and leave the input as it was. The failing
 * runs show how far the frame gets: the banner is out, but no question has been asked and no
 * output file made.
 */
#include "console/run_frame.h"

#include <filesystem>
#include <sstream>
#include <vector>

#include <gtest/gtest.h>

#include "tests/level_fixture.h"
#include "tests/temp_dir.h"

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

// Has no line end, because the output path follows on the same line.
const std::string kClosing =
    "WARNING: This output file may not work with Airfix Dogfighter!\n"
    " You have to successfully load&save it at least once in the game's Level "
    "Editor before anything else!\n"
    "(over)writing output file ";

struct RunResult {
  int status;
  std::string out;
  std::string err;
};

// Runs the frame on `args`, the first standing for the program's name.
RunResult run(std::vector<std::string> args, const std::string& answers = "") {
  // Drops the program's name, so args must hold at least one element. The frame sees only what
  // follows it.
  std::vector<std::filesystem::path> arguments(args.begin() + 1, args.end());
  std::istringstream in(answers);
  std::ostringstream out, err;
  const int status = runFrame(arguments, in, out, err, OutputKind::kFileOrPipe);
  return {status, out.str(), err.str()};
}

// The syntax line says plaxit although the program was called plaxit-renamed, as the name is not
// passed on. A call without a file counts as success.
TEST(RunFrameTest, UsageWithoutALevelFile) {
  const RunResult result = run({"plaxit-renamed"});
  EXPECT_EQ(0, result.status);
  EXPECT_EQ(kBanner + "\nsyntax:\nplaxit infile.level\n", result.out);
  EXPECT_EQ("", result.err);
}

// The header must be the first four bytes, in capitals: the cases are wrong case, too short, empty
// and shifted by a space. The status stays 0 here, unlike for a file that can't be read.
TEST(RunFrameTest, RejectsAFileWithoutTheLevelHeader) {
  TempDir dir;
  for (const std::string bytes : {"fhou and more", "FHO", "", " FHOU"}) {
    const std::string path = dir.file("bad.level");
    writeFile(path, bytes);
    const RunResult result = run({"plaxit", path});
    EXPECT_EQ(0, result.status) << bytes;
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
  // Only the start is compared, since the reason behind it depends on the system.
  EXPECT_EQ(0u, result.err.find("\nerror:\n" + path + " cannot be read: ")) << result.err;
  EXPECT_EQ("", dir.listing());
}

TEST(RunFrameTest, CopiesALevelWithoutRecordsByteForByte) {
  TempDir dir;
  // The length 12 is needed because the text starts with a zero byte, which would otherwise end it
  // at once. CR LF and 0x1A are bytes that text mode on Windows would alter, and the two words are
  // tags short of their last letter.
  const std::string bytes = kHeader + std::string("\0\r\n\x1a OBJ MOD", 12);
  const std::string path = dir.file("plain.level");
  writeFile(path, bytes);
  // The second path is ignored: the folder listing below has no such file. Without records there
  // are no prompts, so the closing lines follow the banner directly.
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
  // Skips the 4 header bytes and 8 bytes of the record, so the new float replaces bytes 12 to 15
  // and the rest must match the input.
  expected.replace(4 + 8, 4, testing::floatBytes(10.5f));
  EXPECT_EQ(expected, readFile(path + ".plaxed"));
  // The last prompt runs on into the closing lines.
  EXPECT_NE(std::string::npos, result.out.find("your choice: " + kClosing));
}

TEST(RunFrameTest, AnOutputThatCannotBeSavedEndsTheRunBeforeAnyQuestion) {
  TempDir dir;
  const std::string path = dir.file("in.level");
  writeFile(path, kHeader + RecordBytes().bytes());
  // A directory under the output's name makes saving impossible. The answers are supplied all the
  // same, so the bare banner in the output proves that no prompt was reached.
  std::filesystem::create_directory(path + ".plaxed");
  const RunResult result = run({"plaxit", path}, "2\n10.5\n1\n");
  EXPECT_EQ(1, result.status);
  EXPECT_EQ(kBanner, result.out);
  EXPECT_EQ("\nerror:\n" + path + ".plaxed cannot be written: it is a directory\n",
            result.err);
  EXPECT_EQ("in.level\nin.level.plaxed\n", dir.listing());
  EXPECT_TRUE(std::filesystem::is_empty(path + ".plaxed"));
}

}  // namespace
}  // namespace plaxit
