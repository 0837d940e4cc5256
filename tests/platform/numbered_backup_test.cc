// Numbered backups (platform/save/numbered_backup.h): the next number after
// the highest that stands, and the older file kept by a second name or by
// a copy, whole.
#include "platform/save/numbered_backup.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/file_identity.h"
#include "tests/support/temp_dir.h"

namespace plaxit {
namespace {

using testing::readFile;
using testing::TempDir;
using testing::writeFile;

TEST(NumberedBackupTest, TheNextNumberFollowsTheHighestThatStands) {
  static const struct {
    std::vector<const char*> names;  // beside in.plaxed
    const char* next;
  } cases[] = {
      {{}, "in.plaxed.~1~"},
      {{"in.plaxed.~1~", "in.plaxed.~3~"}, "in.plaxed.~4~"},
      // Names of other files, or no numbered backup of this one.
      {{"out.plaxed.~7~", "in.plaxed.~x~", "in.plaxed.~2", "in.plaxed.~~", "xin.plaxed.~5~",
        "in.plaxed.~1~.~9~"},
       "in.plaxed.~1~"},
      {{"in.plaxed.~09~"}, "in.plaxed.~10~"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    writeFile(dir.file("in.plaxed"), "older");
    for (const char* name : c.names) writeFile(dir.file(name), "");
    EXPECT_EQ(dir.path() / c.next, nextBackupName(dir.path() / "in.plaxed")) << c.next;
  }
}

TEST(NumberedBackupTest, TheOlderFileIsKeptWholeBySecondNameOrCopy) {
  const std::string older = std::string("FHOU\0older", 10) + std::string(3 << 20, 'x');
  for (const bool second_name : {true, false}) {
    TempDir dir;
    writeFile(dir.file("in.plaxed"), older);
    writeFile(dir.file("in.plaxed.~1~"), "an earlier backup");
    std::filesystem::path kept;
    SystemError err;
    ASSERT_TRUE(keepNumberedBackup(dir.path() / "in.plaxed", &kept, &err,
                                   BackupWays{second_name}))
        << err.reason;
    EXPECT_EQ(dir.path() / "in.plaxed.~2~", kept);
    EXPECT_EQ(older, readFile(kept.string())) << second_name;
    EXPECT_EQ(older, readFile(dir.file("in.plaxed")));
    EXPECT_EQ("an earlier backup", readFile(dir.file("in.plaxed.~1~")));
    EXPECT_EQ("in.plaxed\nin.plaxed.~1~\nin.plaxed.~2~\n", dir.listing());
    // A second name is the same file; a copy is a file of its own.
    FileIdentity file, backup;
    ASSERT_TRUE(identityAt(dir.path() / "in.plaxed", &file));
    ASSERT_TRUE(identityAt(kept, &backup));
    EXPECT_EQ(second_name, file.number == backup.number) << second_name;
  }
}

}  // namespace
}  // namespace plaxit
