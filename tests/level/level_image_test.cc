// Tests of the level image (level/level_image.h).
#include "level/level_image.h"

#include <filesystem>
#include <random>

#include <gtest/gtest.h>

#include "tests/support/level_fixture.h"
#include "tests/support/temp_dir.h"

namespace plaxit {
namespace {

using testing::imageOf;
using testing::readFile;
using testing::TempDir;
using testing::writeFile;

// The header is the four bytes FHOU at offset 0, in capitals; what follows them does not matter.
TEST(LevelImageTest, LevelHeader) {
  static const struct {
    const char* label;
    // A std::string, because two cases hold zero bytes; those give their length, or they would end
    // at the first zero.
    std::string bytes;
    bool expected;
  } cases[] = {
      {"exactly the header", "FHOU", true},
      {"header and more", std::string("FHOU\0\x01OBJE", 10), true},
      {"lower case", "fhou", false},
      {"mixed case", "FHOu", false},
      {"header at offset 1", " FHOU", false},
      {"three bytes", "FHO", false},
      {"empty", "", false},
      {"header after a zero byte", std::string("\0FHOU", 5), false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.expected, hasLevelHeader(imageOf(c.bytes))) << c.label;
}

// The path is only added to: separators stay as typed, an extension is not replaced, and a path
// that already ends in .plaxed gets a second one.
TEST(LevelImageTest, OutputPathAppendsSuffixToThePathAsGiven) {
  static const struct {
    const char* path;
    const char* expected;
  } cases[] = {
      {"dock.level", "dock.level.plaxed"},
      {"levels/dock.level", "levels/dock.level.plaxed"},
      {"/abs/dir with space/dock.level", "/abs/dir with space/dock.level.plaxed"},
      {"..\\win\\dock.level", "..\\win\\dock.level.plaxed"},
      {"noextension", "noextension.plaxed"},
      {"dock.level.plaxed", "dock.level.plaxed.plaxed"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.expected, outputPathFor(c.path)) << c.path;
}

// The image has 8 bytes. An empty range may start at its end (8, 0) but not beyond it (9, 0). With
// INT64_MAX as offset or count, adding the two could overflow, so a check by plain addition would
// not do.
TEST(LevelImageTest, BytesAtStaysInsideTheImage) {
  const LevelImage image = imageOf("FHOU1234");
  static const struct {
    std::int64_t offset, count;
    bool inside;
  } cases[] = {
      {0, 8, true},  {4, 4, true},   {8, 0, true},    {7, 1, true},
      {7, 2, false}, {8, 1, false},  {9, 0, false},   {-1, 1, false},
      {0, -1, false}, {0, INT64_MAX, false}, {INT64_MAX, 1, false},
  };
  for (const auto& c : cases) {
    const unsigned char* bytes = bytesAt(image, c.offset, c.count);
    EXPECT_EQ(c.inside, bytes != nullptr) << c.offset << "+" << c.count;
    if (c.inside) {
      // The result points into the image's own bytes and is no copy, so it is valid only as long
      // as they are. For (8, 0) it points just past the last byte.
      EXPECT_EQ(image.bytes.get() + c.offset, bytes);
    }
  }
}

TEST(LevelImageTest, LoadAndSaveCopyEveryByte) {
  TempDir dir;
  // Line ends, end-of-file marks and zero bytes must all survive.
  const std::string bytes("FHOU\n\r\n\x1a\0\xff OBJE\r", 16);
  writeFile(dir.file("in.level"), bytes);

  LevelImage image;
  SystemError err;
  ASSERT_TRUE(load(dir.file("in.level"), &image, &err)) << err.reason;
  // Compared before saving, because save() below takes the image over.
  EXPECT_EQ(bytes, testing::bytesOf(image));
  const SaveResult saved = save(std::move(image), dir.file("out.level"), OutputName::kTyped);
  ASSERT_EQ(CommitResult::kSaved, saved.outcome) << saved.error.reason;
  EXPECT_EQ(bytes, readFile(dir.file("out.level")));
  // Nothing but the two files may be left in the directory, so a temporary file left by save()
  // would fail here.
  EXPECT_EQ("in.level\nout.level\n", dir.listing());
}

TEST(LevelImageTest, SavesALargeImageWhole) {
  // Large images hand their memory back block by block as they are
  // written: every byte must reach the file all the same.
  TempDir dir;
  // 5 MiB and 123 bytes: the odd length leaves a last piece shorter than a block, which must be
  // written too.
  std::string bytes((5 << 20) + 123, '\0');
  // The fixed seed gives the same bytes on every run, so a failure can be repeated.
  std::mt19937 random(3);
  for (char& c : bytes) c = static_cast<char>(random());
  writeFile(dir.file("big.level"), bytes);
  LevelImage image;
  SystemError err;
  ASSERT_TRUE(load(dir.file("big.level"), &image, &err)) << err.reason;
  const SaveResult saved = save(std::move(image), dir.file("big.level.plaxed"), OutputName::kTyped);
  ASSERT_EQ(CommitResult::kSaved, saved.outcome) << saved.error.reason;
  // EXPECT_EQ would print both texts of 5 MiB on a failure.
  EXPECT_TRUE(bytes == readFile(dir.file("big.level.plaxed")));
}

// An empty file is no error for load(). That it is no level shows only in hasLevelHeader(), which
// callers have to ask.
TEST(LevelImageTest, LoadsEmptyFile) {
  TempDir dir;
  writeFile(dir.file("empty"), "");
  LevelImage image;
  SystemError err;
  ASSERT_TRUE(load(dir.file("empty"), &image, &err)) << err.reason;
  EXPECT_EQ(0, image.length);
  EXPECT_FALSE(hasLevelHeader(image));
}

TEST(LevelImageTest, SaveReplacesALongerFileWhole) {
  TempDir dir;
  // Much longer than the four bytes saved over it, so any rest of the old file would show behind
  // FHOU.
  writeFile(dir.file("out"), std::string(1000, 'x'));
  const SaveResult saved = save(imageOf("FHOU"), dir.file("out"), OutputName::kTyped);
  ASSERT_EQ(CommitResult::kSaved, saved.outcome) << saved.error.reason;
  EXPECT_TRUE(saved.facts.replaced_older);
  EXPECT_EQ("FHOU", readFile(dir.file("out")));
}

TEST(LevelImageTest, LoadRefusesWhatItCannotRead) {
  TempDir dir;
  std::filesystem::create_directory(dir.file("folder.level"));
  // A sparse file: 2 GiB long, but costs no disk and must not be read.
  writeFile(dir.file("huge.level"), "FHOU");
  // Exactly 2 GiB, the smallest size that is refused. The wide type is needed because 1 << 31 does
  // not fit an int.
  std::filesystem::resize_file(dir.file("huge.level"), std::uintmax_t{1} << 31);
  static const struct {
    const char* name;
    ErrorKind kind;
    const char* reason;
  } cases[] = {
      {"missing.level", ErrorKind::kNotFound, "cannot be read: "},
      {"folder.level", ErrorKind::kIsDirectory, "cannot be read: it is a directory"},
      {"huge.level", ErrorKind::kTooLarge,
       "is too large: a level file must be smaller than 2 GiB"},
  };
  for (const auto& c : cases) {
    // Filled beforehand, to show that a failed load() leaves the caller's image as it was.
    LevelImage image = imageOf("untouched");
    SystemError err;
    EXPECT_FALSE(load(dir.file(c.name), &image, &err)) << c.name;
    EXPECT_EQ(c.kind, err.kind) << c.name;
    const std::string text = loadFailureText(err);
    // Only the start is fixed: for the missing file the system's own words follow, and they vary.
    EXPECT_EQ(0u, text.find(c.reason)) << c.name << ": " << text;
    EXPECT_EQ("untouched", testing::bytesOf(image)) << c.name;
  }
}

}  // namespace
}  // namespace plaxit
