// The new files a save makes in its output's folder on POSIX systems: an
// unnamed file, or one under a temporary name.
#include "platform/save/posix/temporary_file.h"

#include <fcntl.h>
#include <unistd.h>

#include "platform/posix/posix_error.h"
#include "platform/save/temporary_names.h"

namespace plaxit {

namespace {

bool nameTaken(const SystemError& err) { return err.code == EEXIST; }

}  // namespace

bool openUnnamed([[maybe_unused]] const std::filesystem::path& folder,
                 [[maybe_unused]] mode_t mode, File* file, bool* supported,
                 SystemError* err) {
  *supported = false;
#if defined(O_TMPFILE)
  const int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
  if (fd < 0) {
    // Kernels without O_TMPFILE see O_DIRECTORY in it and say EISDIR; file
    // systems without it say EOPNOTSUPP.
    if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) return false;
    *supported = true;
    return failed(err);
  }
  file->native_ = fd;
  *supported = ::access("/proc/self/fd", X_OK) == 0;
  if (!*supported) *file = File();
  return *supported;
#else
  (void)file;
  (void)err;
  return false;
#endif
}

bool createTemporaryBeside(const std::filesystem::path& output,
                           std::filesystem::perms permissions,
                           std::filesystem::path* temporary, File* file,
                           SystemError* err) {
  return createTemporaryBeside(
      output,
      [permissions](const std::filesystem::path& path, File* created, SystemError* error) {
        return createNew(path, permissions, created, error);
      },
      nameTaken, temporary, file, err);
}

}  // namespace plaxit
