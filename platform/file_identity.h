// Which file a name or an open file stands for, and whether it changed:
// the identity that the lock and the save compare.
#ifndef PLAXIT_PLATFORM_FILE_IDENTITY_H_
#define PLAXIT_PLATFORM_FILE_IDENTITY_H_

#include <cstdint>
#include <filesystem>

#include "platform/files.h"
#include "platform/system_error.h"

namespace plaxit {

// The same device and file number are the same file; its size and
// modification time change with its content.
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t number = 0;
  std::int64_t size = 0;
  std::int64_t modified = 0;  // in the system's own unit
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
