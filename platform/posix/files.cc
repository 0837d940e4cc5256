// Open files on POSIX systems (Linux first): opening to read, reading,
// creating, writing, closing and renaming.
#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

#include "platform/check_errors.h"
#include "platform/posix/file_descriptor.h"
#include "platform/posix/posix_error.h"

namespace plaxit {

File::~File() {
  if (isOpen()) ::close(fdOf(*this));
}

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    if (isOpen()) ::close(fdOf(*this));
    native_ = other.native_;
    other.native_ = kNone;
  }
  return *this;
}

namespace {

// Opens an existing regular file with `access` (O_RDONLY or O_RDWR), as
// openForReading() says.
bool openExisting(const std::filesystem::path& path, int access, File* file,
                  FileFacts* facts, SystemError* err) {
  // O_NONBLOCK: opening a named pipe would otherwise wait for a writer.
  File opened;
  opened.native_ = ::open(path.c_str(), access | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (!opened.isOpen()) return failed(err);
  struct stat info;
  if (::fstat(fdOf(opened), &info) != 0) return failed(err);
  if (S_ISDIR(info.st_mode)) {
    *err = isDirectoryError(EISDIR);
    return false;
  }
  if (!S_ISREG(info.st_mode)) {
    *err = notRegularFileError();
    return false;
  }
  const int flags = ::fcntl(fdOf(opened), F_GETFL);
  if (flags < 0 || ::fcntl(fdOf(opened), F_SETFL, flags & ~O_NONBLOCK) != 0)
    return failed(err);
#if defined(POSIX_FADV_SEQUENTIAL)
  ::posix_fadvise(fdOf(opened), 0, 0, POSIX_FADV_SEQUENTIAL);
#endif
  facts->size = info.st_size;
  facts->permissions = static_cast<std::filesystem::perms>(info.st_mode & 07777);
  *file = std::move(opened);
  return true;
}

}  // namespace

bool openForReading(const std::filesystem::path& path, File* file, FileFacts* facts,
                    SystemError* err) {
  return openExisting(path, O_RDONLY, file, facts, err);
}

bool openForLocking(const std::filesystem::path& path, File* file, FileFacts* facts,
                    SystemError* err) {
  // Whatever keeps it from being opened for writing (its permissions, a
  // read-only mount, the immutable flag), it is opened for reading, which
  // tells the cause of any other failure.
  return openExisting(path, O_RDWR, file, facts, err) ||
         openExisting(path, O_RDONLY, file, facts, err);
}

bool readSome(File& file, unsigned char* into, std::size_t count,
              std::size_t* got, SystemError* err) {
  for (;;) {
    const ssize_t n = ::read(fdOf(file), into, count);
    if (n >= 0) {
      *got = static_cast<std::size_t>(n);
      return true;
    }
    if (errno != EINTR) return failed(err);
  }
}

bool createNew(const std::filesystem::path& path,
               std::filesystem::perms permissions, File* file,
               SystemError* err) {
  const auto mode = static_cast<mode_t>(permissions & std::filesystem::perms::all);
  const int fd = ::open(path.c_str(),
                        O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
  if (fd < 0) return failed(err);
  File created;
  created.native_ = fd;
  *file = std::move(created);
  return true;
}

bool writeAll(File& file, const unsigned char* bytes, std::size_t count,
              SystemError* err) {
  while (count > 0) {
    const ssize_t n = ::write(fdOf(file), bytes, count);
    if (n < 0) {
      if (errno == EINTR) continue;
      return failed(err);
    }
    bytes += n;
    count -= static_cast<std::size_t>(n);
  }
  return true;
}

bool closeFile(File& file, SystemError* err) {
  const int fd = fdOf(file);
  file.native_ = File::kNone;
  // After EINTR the descriptor is closed all the same on Linux.
  return ::close(fd) == 0 || errno == EINTR || failed(err);
}

bool replaceFile(const std::filesystem::path& from,
                 const std::filesystem::path& to, SystemError* err) {
  return ::rename(from.c_str(), to.c_str()) == 0 || failed(err);
}

}  // namespace plaxit
