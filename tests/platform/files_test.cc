// Open files through the system: created exclusively, written, renamed and
// read under names of any letters, and the kinds of their errors.
#include "platform/files.h"

#include <cstdint>
#include <filesystem>

#include <gtest/gtest.h>

#include "platform/save/replace_check.h"
#include "tests/support/temp_dir.h"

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

TEST(FilesTest, CreateNewRefusesAnythingThatStandsAtTheName) {
  TempDir dir;
  writeFile(dir.file("taken"), "keep");
  File file;
  SystemError err;
  EXPECT_FALSE(createNew(dir.path() / "taken", fs::perms::owner_all, &file, &err));
  EXPECT_FALSE(file.isOpen());
  EXPECT_NE(ErrorKind::kNone, err.kind);
  EXPECT_EQ("keep", readFile(dir.file("taken")));

  // The same file and err serve again after the refusal, so a failed createNew must leave them fit
  // for another call.
  ASSERT_TRUE(createNew(dir.path() / "fresh", fs::perms::owner_all, &file, &err)) << err.reason;
  const unsigned char bytes[] = {'F', 'H', 'O', 'U'};
  ASSERT_TRUE(writeAll(file, bytes, sizeof bytes, &err)) << err.reason;
  // The file is closed before its bytes are read back by name, so the comparison does not depend
  // on what a still open file has passed on.
  ASSERT_TRUE(closeFile(file, &err)) << err.reason;
  EXPECT_EQ("FHOU", readFile(dir.file("fresh")));
}

TEST(FilesTest, CreateNewNeverFollowsALink) {
  TempDir dir;
  // A link planted at the name, to a file that exists and to one that does
  // not yet: neither may be written or created through it.
  writeFile(dir.file("victim"), "keep");
  // GTEST_SKIP returns from the function it stands in, so the macro works only directly in a test
  // body; inside a helper, the test would go on without its links.
  LINK_OR_SKIP(dir.path() / "victim", dir.path() / "to-victim");
  // Nothing ever creates new-victim, so this link dangles. A check with fs::exists, which follows
  // links, would call the name free, and an open that creates without exclusivity could then make
  // the target.
  LINK_OR_SKIP(dir.path() / "new-victim", dir.path() / "to-nothing");
  for (const char* name : {"to-victim", "to-nothing"}) {
    File file;
    SystemError err;
    EXPECT_FALSE(createNew(dir.path() / name, fs::perms::owner_all, &file, &err)) << name;
  }
  EXPECT_EQ("keep", readFile(dir.file("victim")));
  // A file created through the dangling link would appear under the target's name, so that is the
  // name to look for.
  EXPECT_FALSE(fs::exists(dir.path() / "new-victim"));
}

TEST(FilesTest, NamesWithAnyLettersWorkEndToEnd) {
  TempDir dir;
  // Letters of Western and Cyrillic code pages, CJK, and one outside the
  // Basic Multilingual Plane.
  for (const char8_t* name : {u8"Bob’s levels", u8"Œuvres", u8"Документы",
                              u8"関卡", u8"levels \U0001F6E9"}) {
    // A path built from char8_t is read as UTF-8 on every system, while plain char would go
    // through the narrow code page on Windows.
    const fs::path folder = dir.path() / fs::path(name);
    fs::create_directory(folder);
    const fs::path level = folder / fs::path(u8"dock.level");
    const fs::path copy = folder / fs::path(u8"lēvel.level");
    File file;
    SystemError err;
    ASSERT_TRUE(createNew(level, fs::perms::owner_all, &file, &err)) << err.reason;
    const unsigned char bytes[] = {'F', 'H', 'O', 'U'};
    ASSERT_TRUE(writeAll(file, bytes, sizeof bytes, &err)) << err.reason;
    ASSERT_TRUE(closeFile(file, &err)) << err.reason;
    // The rename comes after closeFile, because Windows refuses to rename a file held open without
    // delete sharing.
    ASSERT_TRUE(replaceFile(level, copy, &err)) << err.reason;

    FileFacts facts;
    ASSERT_TRUE(openForReading(copy, &file, &facts, &err)) << err.reason;
    EXPECT_EQ(4, facts.size);
    EXPECT_TRUE(fs::exists(copy));
    EXPECT_FALSE(fs::exists(level));
    // The one entry is the copy: the old name has gone and no helper file stays in the folder.
    EXPECT_EQ(1, std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
  }
}

TEST(FilesTest, OpenForReadingRefusesADirectory) {
  TempDir dir;
  File file;
  FileFacts facts;
  SystemError err;
  // POSIX systems let a directory be opened read-only, so there the refusal cannot rest on the
  // open call failing.
  EXPECT_FALSE(openForReading(dir.path(), &file, &facts, &err));
  EXPECT_EQ(ErrorKind::kIsDirectory, err.kind);
  EXPECT_EQ("it is a directory", err.reason);
}

TEST(FilesTest, ErrorsComeWithTheirKind) {
  TempDir dir;
  writeFile(dir.file("file"), "FHOU");
  static const struct {
    const char* path;
    ErrorKind kind;
  } cases[] = {
      {"missing", ErrorKind::kNotFound},
      {"no/such/folder/file", ErrorKind::kNotFound},
      {".", ErrorKind::kIsDirectory},
  };
  for (const auto& c : cases) {
    File file;
    FileFacts facts;
    SystemError err;
    EXPECT_FALSE(openForReading(dir.path() / c.path, &file, &facts, &err)) << c.path;
    EXPECT_EQ(c.kind, err.kind) << c.path << ": " << err.reason;
    EXPECT_FALSE(err.reason.empty()) << c.path;
  }
  SystemError err;
  std::uint64_t links = 0;
  // A regular file stands where the path needs a folder. Systems report this differently, so the
  // test asks only for some kind other than kNone.
  EXPECT_FALSE(checkCanReplace(dir.path() / "file" / "under", OutputName::kTyped, 4, nullptr,
                               nullptr, &links, &err));
  EXPECT_NE(ErrorKind::kNone, err.kind);
}

}  // namespace
}  // namespace plaxit
