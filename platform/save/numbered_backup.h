// Numbered backups, as coreutils' --backup=numbered names them: the file at
// PATH kept as PATH.~N~, N one more than the highest number that stands
// beside it (1 for the first), so that no backup ever replaces another.
#ifndef PLAXIT_PLATFORM_SAVE_NUMBERED_BACKUP_H_
#define PLAXIT_PLATFORM_SAVE_NUMBERED_BACKUP_H_

#include <filesystem>

#include "platform/system_error.h"

namespace plaxit {

// The name of the next numbered backup of `path`: PATH.~N~, from the names
// that stand in its folder now.
std::filesystem::path nextBackupName(const std::filesystem::path& path);

// How keepNumberedBackup() may keep a file, for tests that try each.
struct BackupWays {
  bool second_name = true;
};

// Keeps the file at `path` (its links followed) as its next numbered
// backup, and sets `*kept` to the backup's name: as a second name of the
// same file (a hard link), which copies nothing and keeps the file's
// identity; where the file system has no hard links (FAT), or the file
// lies on another one than its name, as a copy, written as a save writes a
// new file (where nothing of it shows, flushed to the disk) and named only
// where nothing stands. A name that another program takes meanwhile is
// passed for the next number.
[[nodiscard]] bool keepNumberedBackup(const std::filesystem::path& path,
                                      std::filesystem::path* kept, SystemError* err,
                                      BackupWays ways = {});

}  // namespace plaxit

#endif  // PLAXIT_PLATFORM_SAVE_NUMBERED_BACKUP_H_
