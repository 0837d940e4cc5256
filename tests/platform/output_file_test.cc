#include "platform/output_file.h"

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"

namespace plaxit {
namespace {

using testing::readFile;
using testing::TempDir;
using testing::writeFile;

TEST(OutputFileTest, SavesAndReplacesAnOlderFileWhole) {
  TempDir dir;
  std::string err;
  ASSERT_TRUE(saveBytes("FHOU first", dir.path() / "out", &err)) << err;
  EXPECT_EQ("FHOU first", readFile(dir.file("out")));
  writeFile(dir.file("out"), std::string(1000, 'x'));
  ASSERT_TRUE(saveBytes(std::string("FHOU\0\r\n", 7), dir.path() / "out", &err)) << err;
  EXPECT_EQ(std::string("FHOU\0\r\n", 7), readFile(dir.file("out")));
  EXPECT_EQ("out\n", dir.listing());
}

TEST(OutputFileTest, FailedSaveLeavesNothingBehind) {
  TempDir dir;
  // A directory at the output path cannot be replaced by a file.
  std::filesystem::create_directory(dir.file("out.plaxed"));
  writeFile(dir.file("out.plaxed/inside"), "keep");
  std::string err;
  EXPECT_FALSE(saveBytes("FHOU", dir.path() / "out.plaxed", &err));
  EXPECT_EQ(0u, err.find("cannot be written: ")) << err;
  EXPECT_EQ("out.plaxed\n", dir.listing());
  EXPECT_EQ("keep", readFile(dir.file("out.plaxed/inside")));

  // A directory that does not exist cannot take the new file.
  err.clear();
  EXPECT_FALSE(saveBytes("FHOU", dir.path() / "no/such/dir/out", &err));
  EXPECT_EQ(0u, err.find("cannot be written: ")) << err;
  EXPECT_EQ("out.plaxed\n", dir.listing());
}

TEST(OutputFileTest, SaveReplacesALinkInsteadOfWritingThroughIt) {
  TempDir dir;
  writeFile(dir.file("in.level"), "FHOU original");
  std::error_code link_error;
  std::filesystem::create_symlink(dir.file("in.level"), dir.file("in.level.plaxed"),
                                  link_error);
  if (link_error) GTEST_SKIP() << "no symbolic links here";
  std::string err;
  ASSERT_TRUE(saveBytes("FHOU edited", dir.path() / "in.level.plaxed", &err)) << err;
  EXPECT_EQ("FHOU original", readFile(dir.file("in.level")));
  EXPECT_FALSE(std::filesystem::is_symlink(dir.file("in.level.plaxed")));
  EXPECT_EQ("FHOU edited", readFile(dir.file("in.level.plaxed")));
}

TEST(OutputFileTest, SavesUnderTheLongestNameTheFileSystemTakes) {
  TempDir dir;
  // Temporary names are shorter than any output name, so an output of 255
  // characters, the usual limit of a name, saves.
  const std::string name = std::string(255 - 7, 'n') + ".plaxed";
  std::string err;
  ASSERT_TRUE(checkCanSave(dir.path() / name, 4, &err)) << err;
  ASSERT_TRUE(saveBytes("FHOU", dir.path() / name, &err)) << err;
  EXPECT_EQ(name + "\n", dir.listing());
}

TEST(OutputFileTest, CheckCanSaveCreatesNothing) {
  TempDir dir;
  std::string err;
  EXPECT_TRUE(checkCanSave(dir.path() / "out.plaxed", 4, &err)) << err;
  EXPECT_EQ("", dir.listing());
  // An older output file may stand there: it will be replaced.
  writeFile(dir.file("out.plaxed"), "older");
  EXPECT_TRUE(checkCanSave(dir.path() / "out.plaxed", 4, &err)) << err;
  EXPECT_EQ("out.plaxed\n", dir.listing());
}

TEST(OutputFileTest, CheckCanSaveRefusesWhatTheSaveWouldFailAt) {
  TempDir dir;
  std::filesystem::create_directory(dir.file("folder.plaxed"));
  static const struct {
    std::string name;
    std::int64_t size;
    const char* reason;
  } cases[] = {
      {"folder.plaxed", 4, "cannot be written: it is a directory"},
      {"folder.plaxed/", 4, "cannot be written: it names no file"},
      {"no/such/dir/out.plaxed", 4, "cannot be written: "},
      // One byte beyond the usual limit of a name.
      {std::string(256 - 7, 'n') + ".plaxed", 4, "cannot be written: its name is too long"},
      // More than any disk here holds.
      {"big.plaxed", std::int64_t{1} << 60, "cannot be written: the disk is too full: "
                                             "the copy needs 1152921504606846976 bytes"},
  };
  for (const auto& c : cases) {
    std::string err;
    EXPECT_FALSE(checkCanSave(dir.path() / c.name, c.size, &err)) << c.name;
    EXPECT_EQ(0u, err.find(c.reason)) << c.name << ": " << err;
  }
  EXPECT_EQ("folder.plaxed\n", dir.listing());
}

}  // namespace
}  // namespace plaxit
