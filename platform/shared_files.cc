#include "platform/shared_files.h"

#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <thread>

namespace plaxit {

std::filesystem::path temporaryNameBeside(const std::filesystem::path& output) {
  static std::random_device random;
  char name[32];
  std::snprintf(name, sizeof name, ".plaxit-%08x.tmp", static_cast<unsigned>(random()));
  // ASCII only, so the same name on every system.
  return output.parent_path() / std::filesystem::path(name);
}

std::filesystem::path folderOf(const std::filesystem::path& path) {
  const std::filesystem::path folder = path.parent_path();
  return folder.empty() ? std::filesystem::path(".") : folder;
}

bool createTemporaryBeside(
    const std::filesystem::path& output,
    const std::function<bool(const std::filesystem::path&, File*, SystemError*)>& create,
    const std::function<bool(const SystemError&)>& name_taken,
    std::filesystem::path* temporary, File* file, SystemError* err) {
  for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
    *temporary = temporaryNameBeside(output);
    if (create(*temporary, file, err)) return true;
    // Only a name that is taken is worth another try.
    if (!name_taken(*err)) return false;
  }
  *err = {ErrorKind::kOther, err->code, "no free name for a temporary file beside it"};
  return false;
}

SystemError isDirectoryError(long code) {
  return {ErrorKind::kIsDirectory, code, "it is a directory"};
}

SystemError notRegularFileError() {
  return {ErrorKind::kNotRegularFile, 0, "it is not a regular file"};
}

SystemError nameTooLongError(long code, std::size_t name_size, std::uint64_t longest,
                             std::string_view unit) {
  return {ErrorKind::kNameTooLong, code,
          "its name is too long for the file system (" + std::to_string(name_size) + " " +
              std::string(unit) + "; at most " + std::to_string(longest) + ")"};
}

SystemError diskTooFullError(long code, std::int64_t needed, std::uint64_t free) {
  return {ErrorKind::kNoSpace, code,
          "the disk is too full: the copy needs " + std::to_string(needed) + " bytes, and " +
              std::to_string(free) + " are free"};
}

bool lockForReplacing(const std::filesystem::path& path, std::chrono::milliseconds wait,
                      LockedFile* locked, SystemError* err) {
  const auto deadline = std::chrono::steady_clock::now() + wait;
  // Each new try follows a rename by another run; more than a few in a row
  // is no wait but a race that does not end.
  constexpr int kReopenings = 8;
  for (int opening = 0; opening < kReopenings; ++opening) {
    LockedFile candidate;
    candidate.path = linkTarget(path);
    FileFacts facts;
    // Opened as a reader is: the file stays readable by others (on POSIX
    // also writable and replaceable), who wait for the lock where they
    // take it. The lock is the file's, not the name's: taken by each run
    // that opens it.
    if (!openForReading(candidate.path, &candidate.file, &facts, err)) return false;
    for (;;) {
      const LockTry tried = tryExclusiveLock(candidate.file, err);
      if (tried == LockTry::kTaken) break;
      if (tried == LockTry::kFailed) return false;
      if (std::chrono::steady_clock::now() >= deadline) {
        *err = {ErrorKind::kLocked, err->code,
                "another program is saving it, and did not finish within " +
                    std::to_string(wait.count() / 1000) + "." +
                    std::to_string(wait.count() % 1000 / 100) + " s (see --wait)"};
        return false;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    FileIdentity opened, named;
    if (!identityOfOpen(candidate.file, &opened, err)) return false;
    // The run before may have put a new file in the place of this one.
    if (!identityAt(candidate.path, &named) || named.device != opened.device ||
        named.number != opened.number)
      continue;
    candidate.identity = opened;
    *locked = std::move(candidate);
    return true;
  }
  *err = {ErrorKind::kLocked, 0, "other programs replaced it again and again"};
  return false;
}

}  // namespace plaxit
