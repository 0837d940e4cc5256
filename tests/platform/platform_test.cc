/*
 * Exercises file creation, writing, renaming and reading against a real disk, along with the
 * conversion of a path to text. A File is opened by createNew, filled by writeAll and released by
 * closeFile before its content is checked or its name changed; openForReading then takes the same
 * object and fills a FileFacts. Failures are reported as false plus a reason in a string, which
 * the tests print when a step that should work does not. Each test that touches the disk makes its
 * own TempDir, so none relies on files left by another.
 */
#include "platform/platform.h"

#include <filesystem>
#include <sstream>

#include <gtest/gtest.h>

#include "tests/temp_dir.h"

namespace plaxit {
namespace {

using testing::readFile;
using testing::TempDir;
using testing::writeFile;

namespace fs = std::filesystem;

// Makes a symbolic link, or skips the test where the system cannot.
#define LINK_OR_SKIP(target, link)                               \
  do {                                                           \
    std::error_code link_error;                                  \
    fs::create_symlink((target), (link), link_error);            \
    if (link_error) GTEST_SKIP() << "no symbolic links here";    \
  } while (false)

TEST(PlatformTest, CreateNewRefusesAnythingThatStandsAtTheName) {
  TempDir dir;
  writeFile(dir.file("taken"), "keep");
  File file;
  std::string err;
  EXPECT_FALSE(createNew(dir.path() / "taken", fs::perms::owner_all, &file, &err));
  EXPECT_FALSE(file.isOpen());
  EXPECT_FALSE(err.empty());
  EXPECT_EQ("keep", readFile(dir.file("taken")));

  // Reuses the File that the refused call left closed.
  ASSERT_TRUE(createNew(dir.path() / "fresh", fs::perms::owner_all, &file, &err)) << err;
  const unsigned char bytes[] = {'F', 'H', 'O', 'U'};
  ASSERT_TRUE(writeAll(file, bytes, sizeof bytes, &err)) << err;
  // The flush needs the open file, so it stands between the last write and closeFile. Reading back
  // cannot prove that the bytes reached the disk; only the call's success is tested.
  ASSERT_TRUE(flushToDisk(file, &err)) << err;
  ASSERT_TRUE(closeFile(file, &err)) << err;
  EXPECT_EQ("FHOU", readFile(dir.file("fresh")));
}

TEST(PlatformTest, CreateNewNeverFollowsALink) {
  TempDir dir;
  // A link planted at the name, to a file that exists and to one that does
  // not yet: neither may be written or created through it.
  writeFile(dir.file("victim"), "keep");
  LINK_OR_SKIP(dir.path() / "victim", dir.path() / "to-victim");
  // This target never exists, so the link dangles: the name is taken although following it finds
  // nothing.
  LINK_OR_SKIP(dir.path() / "new-victim", dir.path() / "to-nothing");
  for (const char* name : {"to-victim", "to-nothing"}) {
    File file;
    std::string err;
    EXPECT_FALSE(createNew(dir.path() / name, fs::perms::owner_all, &file, &err)) << name;
  }
  EXPECT_EQ("keep", readFile(dir.file("victim")));
  EXPECT_FALSE(fs::exists(dir.path() / "new-victim"));
}

TEST(PlatformTest, NamesWithAnyLettersWorkEndToEnd) {
  TempDir dir;
  // Letters of Western and Cyrillic code pages, CJK, and one outside the
  // Basic Multilingual Plane.
  for (const char8_t* name : {u8"Bob’s levels", u8"Œuvres", u8"Документы",
                              u8"関卡", u8"levels \U0001F6E9"}) {
    const fs::path folder = dir.path() / fs::path(name);
    fs::create_directory(folder);
    const fs::path level = folder / fs::path(u8"dock.level");
    // The ē puts a letter outside ASCII into the rename's target name too, not just into the
    // folder's.
    const fs::path copy = folder / fs::path(u8"lēvel.level");
    File file;
    std::string err;
    ASSERT_TRUE(createNew(level, fs::perms::owner_all, &file, &err)) << err;
    const unsigned char bytes[] = {'F', 'H', 'O', 'U'};
    ASSERT_TRUE(writeAll(file, bytes, sizeof bytes, &err)) << err;
    ASSERT_TRUE(closeFile(file, &err)) << err;
    ASSERT_TRUE(replaceFile(level, copy, &err)) << err;

    FileFacts facts;
    ASSERT_TRUE(openForReading(copy, &file, &facts, &err)) << err;
    EXPECT_EQ(4, facts.size);
    EXPECT_TRUE(fs::exists(copy));
    EXPECT_FALSE(fs::exists(level));
    // Counts the folder's entries: 1 means that the rename moved the file and left nothing beside
    // it.
    EXPECT_EQ(1, std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
  }
}

TEST(PlatformTest, PathsGoToAStringAsUtf8) {
  const char8_t name[] = u8"C:/Документы/Bob’s \U0001F6E9.level";
  std::ostringstream out;
  // Streaming an fs::path directly with << would add quotes, which the expected text does not
  // have.
  writePath(out, fs::path(name));
  // In C++20 a char8_t array does not convert to std::string, so its bytes are viewed as char,
  // which the aliasing rules allow.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(name)), out.str());
}

TEST(PlatformTest, OpenForReadingRefusesADirectory) {
  TempDir dir;
  File file;
  FileFacts facts;
  std::string err;
  EXPECT_FALSE(openForReading(dir.path(), &file, &facts, &err));
  // With no error kind here, the exact reason is what tells this refusal from other failures.
  EXPECT_EQ("it is a directory", err);
}

}  // namespace
}  // namespace plaxit
