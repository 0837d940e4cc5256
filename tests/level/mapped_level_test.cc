// A level mapped instead of read, and saved as a copy with only its changed
// bytes written.
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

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

// A read of a level that shrank while it was mapped ends the process with
// the message and status given, and runs no further code.
TEST(MappedLevelDeathTest, AReadOfALevelThatShrankEndsWithTheMessage) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  TempDir dir;
  const std::string level = dir.file("shrinking.level");
  const std::string bytes = randomLevel(256 * 1024);
  writeFile(level, bytes);
  {
    // Windows lets no mapped file shrink: nothing to test there.
    LevelImage image;
    SystemError error;
    ASSERT_TRUE(loadMapped(level, {}, &image, &error)) << error.reason;
    std::error_code refused;
    std::filesystem::resize_file(level, 4096, refused);
    if (refused) GTEST_SKIP() << "this system lets no mapped file shrink";
  }
  writeFile(level, bytes);
  EXPECT_EXIT(
      {
        LevelImage image;
        SystemError error;
        if (!loadMapped(level, {false, "plaxit-test: the level file changed\n", 3}, &image,
                        &error) ||
            !image.bytes.isMapped())
          std::exit(10);
        std::filesystem::resize_file(level, 4096);
        volatile unsigned char last = *bytesAt(image, image.length - 1, 1);
        (void)last;
        std::exit(11);
      },
      ::testing::ExitedWithCode(3), "^plaxit-test: the level file changed\n$");
}

}  // namespace
}  // namespace plaxit
