// A level saved as a copy of its file with only the changed bytes
// written, and an image read whole saved whole.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "changes/edited_level.h"
#include "level/level_image.h"
#include "tests/support/temp_dir.h"

namespace plaxit {
namespace {

using testing::readFile;
using testing::TempDir;
using testing::writeFile;

// A level of `size` bytes that no two runs of a copy could agree on by
// chance: random bytes behind the header.
std::string randomLevel(std::size_t size) {
  std::mt19937 random(20261216);
  std::string bytes = "FHOU";
  while (bytes.size() < size) bytes.push_back(static_cast<char>(random() & 0xFF));
  return bytes;
}

// Where the clone test runs: a folder on a file system that clones
// (XFS with reflink, btrfs), given by the test that makes one; otherwise a
// temporary folder, whose file system may only copy.
std::filesystem::path cloningFolder() {
  const char* folder = std::getenv("PLAXIT_REFLINK_DIR");
  return folder != nullptr ? std::filesystem::path(folder) : std::filesystem::path();
}

TEST(EditedCopyTest, EveryWayOfCopyingSavesTheSameBytesAndLeavesTheLevelAlone) {
  TempDir temp;
  const std::filesystem::path folder =
      cloningFolder().empty() ? temp.path() : cloningFolder();
  // Past a few file-system blocks and pages, with changes at the start,
  // across a page boundary and in the last byte.
  const std::string original = randomLevel(3 * 1024 * 1024 + 77);
  const std::vector<ByteSpan> changed = {{5, 3}, {4096 - 2, 5}, {1 << 20, 24},
                                         {static_cast<std::int64_t>(original.size()) - 1, 1}};
  std::string expected = original;
  for (const ByteSpan& span : changed)
    for (std::int64_t i = 0; i < span.size; ++i)
      expected[static_cast<std::size_t>(span.offset + i)] =
          static_cast<char>(~expected[static_cast<std::size_t>(span.offset + i)]);

  static const struct {
    const char* label;
    CopyWays ways;
  } cases[] = {
      {"a clone where the file system clones, else the system's copy", {true, true}},
      {"the system's copy", {false, true}},
      {"every byte written", {false, false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const std::filesystem::path level = folder / "copied.level";
    const std::filesystem::path output = folder / "copied.level.plaxed";
    std::filesystem::remove(output);
    writeFile(level.string(), original);
    LevelImage image;
    SystemError error;
    ASSERT_TRUE(loadMapped(level, {true, "", 1}, &image, &error)) << error.reason;
    ASSERT_TRUE(image.bytes.isMapped());
    for (const ByteSpan& span : changed) {
      unsigned char* bytes = bytesAt(image, span.offset, span.size);
      ASSERT_NE(nullptr, bytes);
      for (std::int64_t i = 0; i < span.size; ++i) bytes[i] = static_cast<unsigned char>(~bytes[i]);
    }
    const SaveResult saved =
        saveChanges(std::move(image), changed, output, OutputName::kTyped, nullptr, c.ways);
    ASSERT_EQ(CommitResult::kSaved, saved.outcome) << saved.error.reason;
    EXPECT_TRUE(readFile(output.string()) == expected);
    EXPECT_TRUE(readFile(level.string()) == original) << "the level itself changed";
    if (!c.ways.clone && !c.ways.kernel_copy) {
      EXPECT_EQ(CopyWay::kNone, saved.facts.copy_way);
    }
    if (c.ways.clone && !cloningFolder().empty()) {
      EXPECT_EQ(CopyWay::kClone, saved.facts.copy_way) << "no clone on a file system that clones";
    }
  }
}

TEST(EditedCopyTest, ALevelChangedAfterItWasReadIsNotCopied) {
  TempDir dir;
  const std::string original = randomLevel(100000);
  for (const CopyWays ways : {CopyWays{true, true}, CopyWays{false, false}}) {
    writeFile(dir.file("level"), original);
    LevelImage image;
    SystemError error;
    ASSERT_TRUE(loadMapped(dir.file("level"), {true, "", 1}, &image, &error)) << error.reason;
    // Another program adds to the level meanwhile.
    std::ofstream(dir.file("level"), std::ios::binary | std::ios::app) << "more";
    // Windows lets no other program write a file that this one reads.
    if (std::filesystem::file_size(dir.file("level")) == original.size())
      GTEST_SKIP() << "this system keeps the level from changes while it is read";
    const SaveResult saved =
        saveChanges(std::move(image), {{4, 1}}, dir.path() / "out", OutputName::kTyped, nullptr,
                    ways);
    EXPECT_FALSE(saved.written());
    EXPECT_EQ(ErrorKind::kChanged, saved.error.kind);
    EXPECT_EQ("level\n", dir.listing());
  }
}

TEST(EditedCopyTest, AnImageReadWholeIsSavedWhole) {
  TempDir dir;
  writeFile(dir.file("level"), "FHOU1234");
  LevelImage image;
  SystemError error;
  ASSERT_TRUE(load(dir.file("level"), &image, &error));
  *bytesAt(image, 4, 1) = '9';
  const SaveResult saved =
      saveChanges(std::move(image), {{4, 1}}, dir.path() / "out", OutputName::kTyped);
  ASSERT_EQ(CommitResult::kSaved, saved.outcome) << saved.error.reason;
  EXPECT_EQ("FHOU9234", readFile(dir.file("out")));
}

}  // namespace
}  // namespace plaxit
