// Which file a name or an open file stands for, and whether it changed:
// the identity that the lock and the save compare.
#ifndef PLAXIT_PLATFORM_FILE_IDENTITY_H_
#define PLAXIT_PLATFORM_FILE_IDENTITY_H_

#include <cstdint>
#include <filesystem>

#include "platform/files.h"
#include "platform/system_error.h"

namespace plaxit {

// The same device and file number are the same file; its size and times
// change with its content. The change time moves with every write and
// every change of the file's own facts, and no program can set it: a
// program that writes a file in place at the same size and puts its
// modification time back (cp -p, rsync -t, touch -r, tar) still moves it.
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t number = 0;
  std::int64_t size = 0;
  std::int64_t modified = 0;  // in the system's own unit
  std::int64_t changed = 0;   // the change time (POSIX ctime, Windows ChangeTime)
  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// Learns the identity of the open file `file`.
[[nodiscard]] bool identityOfOpen(const File& file, FileIdentity* identity, SystemError* err);

// The identity of the file at `path` (its links followed), asked without
// reading it and without stopping anyone else from using it; false where
// it has none.
[[nodiscard]] bool identityAt(const std::filesystem::path& path, FileIdentity* identity);

}  // namespace plaxit

#endif  // PLAXIT_PLATFORM_FILE_IDENTITY_H_
