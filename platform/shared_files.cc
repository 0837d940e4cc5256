#include "platform/shared_files.h"

#include <cstdio>
#include <random>
#include <string>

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

}  // namespace plaxit
