// The platform unit on POSIX systems (Linux first).
#include "platform/platform.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#include <atomic>
#include <cerrno>
#include <csignal>
#include <system_error>

namespace plaxit {

namespace {

std::string reasonFor(int error_number) {
  return std::generic_category().message(error_number);
}

int fdOf(const File& file) { return static_cast<int>(file.native_); }

// The signals that interrupt a run, and what they did before the save armed
// its clean-up.
constexpr int kInterrupts[] = {SIGINT, SIGTERM, SIGHUP};
struct sigaction saved_actions[std::size(kInterrupts)];

// The path to remove, kept where the handler can read it without locking or
// allocating. Set before the handlers go in and cleared after they are out.
std::string armed_path;
std::atomic<const char*> path_to_remove{nullptr};

extern "C" void removeAndEnd(int signal_number) {
  if (const char* path = path_to_remove.exchange(nullptr)) unlink(path);
  // End the way the signal ends the process, so that the shell sees it.
  ::signal(signal_number, SIG_DFL);
  ::raise(signal_number);
}

}  // namespace

std::vector<std::filesystem::path> commandLineArguments(int argc, char** argv) {
  std::vector<std::filesystem::path> arguments;
  for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
  return arguments;
}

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

bool openForReading(const std::filesystem::path& path, File* file,
                    FileFacts* facts, std::string* err) {
  File opened;
  opened.native_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (!opened.isOpen()) {
    *err = reasonFor(errno);
    return false;
  }
  struct stat info;
  if (::fstat(fdOf(opened), &info) != 0) {
    *err = reasonFor(errno);
    return false;
  }
  if (S_ISDIR(info.st_mode)) {
    *err = "it is a directory";
    return false;
  }
  if (!S_ISREG(info.st_mode)) {
    // A pipe or a device has no size to learn in advance.
    *err = "its size cannot be learnt";
    return false;
  }
#if defined(POSIX_FADV_SEQUENTIAL)
  ::posix_fadvise(fdOf(opened), 0, 0, POSIX_FADV_SEQUENTIAL);
#endif
  facts->size = info.st_size;
  facts->permissions = static_cast<std::filesystem::perms>(info.st_mode & 07777);
  *file = std::move(opened);
  return true;
}

bool readSome(File& file, unsigned char* into, std::size_t count,
              std::size_t* got, std::string* err) {
  for (;;) {
    const ssize_t n = ::read(fdOf(file), into, count);
    if (n >= 0) {
      *got = static_cast<std::size_t>(n);
      return true;
    }
    if (errno != EINTR) {
      *err = reasonFor(errno);
      return false;
    }
  }
}

bool createNew(const std::filesystem::path& path,
               std::filesystem::perms permissions, File* file,
               std::string* err) {
  const auto mode = static_cast<mode_t>(permissions & std::filesystem::perms::all);
  const int fd = ::open(path.c_str(),
                        O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
  if (fd < 0) {
    *err = reasonFor(errno);
    return false;
  }
  File created;
  created.native_ = fd;
  *file = std::move(created);
  return true;
}

bool writeAll(File& file, const unsigned char* bytes, std::size_t count,
              std::string* err) {
  while (count > 0) {
    const ssize_t n = ::write(fdOf(file), bytes, count);
    if (n < 0) {
      if (errno == EINTR) continue;
      *err = reasonFor(errno);
      return false;
    }
    bytes += n;
    count -= static_cast<std::size_t>(n);
  }
  return true;
}

bool flushToDisk(File& file, std::string* err) {
  if (::fsync(fdOf(file)) != 0) {
    *err = reasonFor(errno);
    return false;
  }
  return true;
}

bool closeFile(File& file, std::string* err) {
  const int fd = fdOf(file);
  file.native_ = File::kNone;
  if (::close(fd) != 0 && errno != EINTR) {
    *err = reasonFor(errno);
    return false;
  }
  return true;
}

bool replaceFile(const std::filesystem::path& from,
                 const std::filesystem::path& to, std::string* err) {
  if (::rename(from.c_str(), to.c_str()) != 0) {
    *err = reasonFor(errno);
    return false;
  }
  return true;
}

bool syncFolder(const std::filesystem::path& folder, std::string* err) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(),
                        O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    *err = reasonFor(errno);
    return false;
  }
  // Some file systems cannot sync a directory and say so with EINVAL; the
  // rename is then as durable as they make it.
  const bool synced = ::fsync(fd) == 0 || errno == EINVAL;
  if (!synced) *err = reasonFor(errno);
  ::close(fd);
  return synced;
}

void removeFile(const std::filesystem::path& path) { ::unlink(path.c_str()); }

void removeOnInterrupt(const std::filesystem::path& path) {
  keepOnInterrupt();
  armed_path = path.native();
  path_to_remove.store(armed_path.c_str());
  struct sigaction action = {};
  action.sa_handler = removeAndEnd;
  sigemptyset(&action.sa_mask);
  for (int signal_number : kInterrupts) sigaddset(&action.sa_mask, signal_number);
  for (std::size_t i = 0; i < std::size(kInterrupts); ++i)
    sigaction(kInterrupts[i], &action, &saved_actions[i]);
}

void keepOnInterrupt() {
  if (path_to_remove.exchange(nullptr) == nullptr && armed_path.empty()) return;
  for (std::size_t i = 0; i < std::size(kInterrupts); ++i)
    sigaction(kInterrupts[i], &saved_actions[i], nullptr);
  armed_path.clear();
}

void adviseFreshBuffer([[maybe_unused]] void* bytes,
                       [[maybe_unused]] std::size_t size) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  // Faulting in a fresh 4 KiB page at a time costs more than reading the
  // file itself; 2 MiB pages make the first touch cheap.
  ::madvise(bytes, size, MADV_HUGEPAGE);
#endif
}

void releaseMemory([[maybe_unused]] void* bytes,
                   [[maybe_unused]] std::size_t size) {
#if defined(__linux__)
  ::madvise(bytes, size, MADV_DONTNEED);
#endif
}

bool isTerminal(StandardStream stream) {
  const int fd = stream == StandardStream::kInput    ? STDIN_FILENO
                 : stream == StandardStream::kOutput ? STDOUT_FILENO
                                                     : STDERR_FILENO;
  return ::isatty(fd) == 1;
}

void writePath(std::ostream& stream, const std::filesystem::path& path) {
  stream << path.native();
}

void writeBinary(std::ostream&) {}

ConsoleFacts consoleFacts() { return ConsoleFacts{}; }

// A terminal's window belongs to the shell, which outlives the program.
void waitForEnterOnConsole() {}

}  // namespace plaxit
