// The life of a new output file on POSIX systems: an unnamed file (or one
// under a temporary name) in the output's folder, given the older file's
// mode and owner, filled by a clone or the kernel's copy where it can be,
// flushed, linked or renamed into place, and the folder synced.
#include "platform/save/output_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#if defined(__linux__)
#include <linux/fs.h>
#include <sys/ioctl.h>
#endif

#include <optional>
#include <string>

#include "platform/check_errors.h"
#include "platform/file_identity.h"
#include "platform/interrupts.h"
#include "platform/paths.h"
#include "platform/posix/file_descriptor.h"
#include "platform/posix/posix_error.h"
#include "platform/save/posix/temporary_file.h"
#include "platform/save/temporary_names.h"

namespace plaxit {

namespace {

std::string procPathOf(const File& file) {
  return "/proc/self/fd/" + std::to_string(fdOf(file));
}

bool flushToDisk(File& file, SystemError* err) {
  return ::fsync(fdOf(file)) == 0 || failed(err);
}

// Makes the names in `folder` durable.
bool syncFolder(const std::filesystem::path& folder, SystemError* err) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return failed(err);
  // Some file systems cannot sync a directory and say so with EINVAL; the
  // rename is then as durable as they make it.
  const bool synced = ::fsync(fd) == 0 || errno == EINVAL;
  if (!synced) *err = errnoError(errno);
  ::close(fd);
  return synced;
}

}  // namespace

struct OutputFile::State {
  File file;
  std::filesystem::path output;
  std::filesystem::path folder;
  // The temporary name the file has; empty while it has none. An
  // interruption removes it while `guard` holds it.
  std::filesystem::path temporary;
  std::optional<RemoveOnInterrupt> guard;
  bool unnamed = false;
  bool committed = false;
  SaveFacts facts;

  ~State() {
    if (!committed && !temporary.empty()) ::unlink(temporary.c_str());
  }
};

OutputFile::OutputFile() = default;
OutputFile::~OutputFile() = default;

const SaveFacts& OutputFile::facts() const { return state_->facts; }

namespace {

// Gives the new file the identity of the older file `older`: its mode
// exactly (the umask applied only to a file of no older one), and its owner
// and group where this process may give them: root any, another user a
// group of their own.
bool takeIdentity(File& file, const struct stat& older, SaveFacts* facts, SystemError* err) {
  const int fd = fdOf(file);
  struct stat made;
  if (::fstat(fd, &made) != 0) return failed(err);
  if (made.st_uid != older.st_uid || made.st_gid != older.st_gid) {
    if (::fchown(fd, older.st_uid, older.st_gid) != 0) {
      facts->owner_kept = made.st_uid == older.st_uid;
      facts->group_kept = ::fchown(fd, static_cast<uid_t>(-1), older.st_gid) == 0;
    }
  }
  // After the owner: a change of owner takes away the set-user-ID bits.
  return ::fchmod(fd, older.st_mode & 07777) == 0 || failed(err);
}

}  // namespace

bool OutputFile::create(const std::filesystem::path& output,
                        std::filesystem::perms permissions, SystemError* err) {
  state_ = std::make_unique<State>();
  state_->output = output;
  state_->folder = folderOf(output);
  const auto mode = static_cast<mode_t>(permissions & std::filesystem::perms::all);
  struct stat older;
  const bool exists = ::lstat(output.c_str(), &older) == 0;
  // An older file that cannot be looked at may still be there: saved as a
  // new file, it would lose its mode, owner and group without a word.
  if (!exists && errno != ENOENT) return failed(err);
  const bool older_file = exists && S_ISREG(older.st_mode);
  state_->facts.replaced_older = exists;
  state_->facts.replaced_link = exists && S_ISLNK(older.st_mode);
  bool supported = false;
  if (openUnnamed(state_->folder, mode, &state_->file, &supported, err)) {
    state_->unnamed = true;
  } else {
    if (supported) return false;
    // The name is the guard's only once the exclusive create made it this
    // run's: a name that was taken belongs to another process.
    HoldInterrupts hold;
    if (!createTemporaryBeside(output, permissions, &state_->temporary, &state_->file, err)) {
      state_->temporary.clear();
      return false;
    }
    state_->guard.emplace(state_->temporary);
  }
  return !older_file || takeIdentity(state_->file, older, &state_->facts, err);
}

bool OutputFile::write(const unsigned char* bytes, std::size_t count, SystemError* err) {
  return writeAll(state_->file, bytes, count, err);
}

bool OutputFile::copyFrom(const File& source, std::int64_t size, CopyWays ways, CopyWay* way,
                          SystemError* err) {
  *way = CopyWay::kNone;
  [[maybe_unused]] const int in = fdOf(source), out = fdOf(state_->file);
#if defined(__linux__) && defined(FICLONE)
  // A clone is of the whole file; a source of another size is caught by
  // the caller, who compares it with the file it read.
  if (ways.clone && ::ioctl(out, FICLONE, in) == 0) {
    *way = CopyWay::kClone;
    return true;
  }
#endif
#if defined(__linux__)
  if (!ways.kernel_copy) return true;
  loff_t from = 0, to = 0;
  while (from < size) {
    const ssize_t n = ::copy_file_range(in, &from, out, &to,
                                        static_cast<std::size_t>(size - from), 0);
    if (n > 0) continue;
    // Some file systems copy nothing at all between some files, and say so
    // with 0 at the start, not with an error; coreutils' cp then reads and
    // writes the bytes itself, and so does the caller. Later, 0 is the end
    // of a source cut short.
    if (n == 0 && from == 0) return true;
    if (n == 0) {
      *err = {ErrorKind::kTruncated, 0, "it ended before the size it had when it was read"};
      return false;
    }
    if (errno == EINTR) continue;
    // Kernels and file systems without the call, or without it between
    // these two files, say so before they copy anything.
    if (from == 0 && (errno == ENOSYS || errno == EXDEV || errno == EOPNOTSUPP ||
                      errno == EINVAL || errno == EBADF))
      return true;
    return failed(err);
  }
  *way = CopyWay::kKernelCopy;
#else
  (void)size;
  (void)ways;
#endif
  return true;
}

bool OutputFile::writeAt(std::int64_t offset, const unsigned char* bytes, std::size_t count,
                         SystemError* err) {
  while (count > 0) {
    const ssize_t n = ::pwrite(fdOf(state_->file), bytes, count, static_cast<off_t>(offset));
    if (n < 0) {
      if (errno == EINTR) continue;
      return failed(err);
    }
    bytes += n;
    offset += n;
    count -= static_cast<std::size_t>(n);
  }
  return true;
}

namespace {

// Whether the file at `path` is still `expected`, unchanged.
bool stillTheFile(const std::filesystem::path& path, const FileIdentity& expected,
                  SystemError* err) {
  FileIdentity now;
  if (identityAt(path, &now) && now == expected) return true;
  *err = changedMeanwhileError();
  return false;
}

// Whether a file stands at `path`; a link to nothing holds none.
bool holdsFile(const std::filesystem::path& path) {
  FileIdentity there;
  return identityAt(path, &there);
}

// Renames `from` to `to` where nothing stands at `to`, in one step that no
// file created there meanwhile can slip into: renameat2() with
// RENAME_NOREPLACE, or where the file system has it not (NFS), a second
// name that link() makes only where none stands, and the first name
// removed. A link to nothing at `to` is replaced: it holds no file. Fails
// with createdMeanwhileError() where a file stands at `to`.
bool renameOntoNothing(const std::filesystem::path& from, const std::filesystem::path& to,
                       SystemError* err) {
#if defined(__linux__)
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
    return true;
  const bool unsupported = errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP;
#else
  constexpr bool unsupported = true;
#endif
  if (unsupported) {
    if (::link(from.c_str(), to.c_str()) == 0) {
      ::unlink(from.c_str());
      return true;
    }
  }
  if (errno != EEXIST) return failed(err);
  if (holdsFile(to)) {
    *err = createdMeanwhileError(EEXIST);
    return false;
  }
  return replaceFile(from, to, err);
}

}  // namespace

CommitResult OutputFile::commit(LockedFile* replacing, SystemError* err) {
  State& s = *state_;
  const Replaces replaces = replacing != nullptr ? replacing->replaces : Replaces::kAnyFile;
  if (!flushToDisk(s.file, err)) return CommitResult::kNotSaved;
  // From the naming to the folder's sync an interruption waits: the save is
  // then done, or was never seen.
  HoldInterrupts hold;
  if (s.unnamed) {
    // Named at once where nothing stands at the output: no moment with a
    // stray name. Otherwise under a temporary name, renamed over the older
    // file right away.
    const std::string linked_from = procPathOf(s.file);
    const bool may_create = replaces != Replaces::kTheLockedFile;
    if (may_create && ::linkat(AT_FDCWD, linked_from.c_str(), AT_FDCWD, s.output.c_str(),
                               AT_SYMLINK_FOLLOW) == 0) {
      s.committed = true;
      s.facts.replaced_older = false;
      s.facts.replaced_link = false;
    } else if (may_create && errno != EEXIST) {
      failed(err);
      return CommitResult::kNotSaved;
    } else if (replaces == Replaces::kNothing && holdsFile(s.output)) {
      *err = createdMeanwhileError(EEXIST);
      return CommitResult::kNotSaved;
    } else {
      bool linked = false;
      for (int attempt = 0; !linked && attempt < kTemporaryNameAttempts; ++attempt) {
        const std::filesystem::path temporary = temporaryNameBeside(s.output);
        linked = ::linkat(AT_FDCWD, linked_from.c_str(), AT_FDCWD, temporary.c_str(),
                          AT_SYMLINK_FOLLOW) == 0;
        // Only a name this run made is its own to remove.
        if (linked) s.temporary = temporary;
        else if (errno != EEXIST) break;
      }
      if (!linked) {
        failed(err);
        return CommitResult::kNotSaved;
      }
    }
  }
  if (!closeFile(s.file, err)) {
    // What was linked straight to the output is a new file: removed, the
    // output is as it was.
    if (s.committed) ::unlink(s.output.c_str());
    s.committed = false;
    return CommitResult::kNotSaved;
  }
  if (!s.committed) {
    if (replaces == Replaces::kTheLockedFile &&
        !stillTheFile(s.output, replacing->identity, err))
      return CommitResult::kNotSaved;
    if (!(replaces == Replaces::kNothing ? renameOntoNothing(s.temporary, s.output, err)
                                         : replaceFile(s.temporary, s.output, err)))
      return CommitResult::kNotSaved;
    s.committed = true;
  }
  // The new file is in place: the run's work is done, and an interruption
  // from here on ends nothing.
  hold.keepToTheEnd();
  s.guard.reset();
  s.temporary.clear();
  return syncFolder(s.folder, err) ? CommitResult::kSaved : CommitResult::kSavedNotDurable;
}

}  // namespace plaxit
