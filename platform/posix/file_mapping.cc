// Mapped files on POSIX systems, and the SIGBUS handler that turns a fault
// in a file that shrank under its mapping into a message.
#include "platform/file_mapping.h"

#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <iterator>
#include <mutex>

#include "platform/posix/file_descriptor.h"
#include "platform/posix/posix_error.h"

namespace plaxit {

namespace {

// A guarded mapping, readable from the signal handler: `begin` is set last
// and cleared first, so a handler that sees it sees the rest whole.
struct Guard {
  std::atomic<std::uintptr_t> begin{0};
  std::uintptr_t end = 0;
  int status = 1;
  std::size_t length = 0;
  char message[2048] = {};
};

Guard guards[4];
static_assert(std::atomic<std::uintptr_t>::is_always_lock_free,
              "the signal handler reads the guards without a lock");

std::once_flag handler_installed;
// What handled SIGBUS before: a fault outside every guarded mapping goes
// there (in a sanitizer's build its own handler, which reports the fault).
struct sigaction found_action;

extern "C" void onBusError(int signal_number, siginfo_t* info, void* context) {
  // Only a fault of this process's own read says a code above 0 (BUS_ADRERR
  // and the like); a SIGBUS that a program sends (kill -BUS, sigqueue) says
  // SI_USER or another code of 0 or less, and its address field holds the
  // sender's process and user numbers, which may fall anywhere.
  const bool own_read = info->si_code > 0;
  const auto address = reinterpret_cast<std::uintptr_t>(info->si_addr);
  for (Guard& guard : guards) {
    const std::uintptr_t begin = guard.begin.load(std::memory_order_acquire);
    if (own_read && begin != 0 && address >= begin && address < guard.end) {
      // write() and _exit() are safe in a signal handler; nothing else runs.
      for (std::size_t done = 0; done < guard.length;) {
        const ssize_t n = ::write(STDERR_FILENO, guard.message + done, guard.length - done);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
      }
      ::_exit(guard.status);
    }
  }
  if ((found_action.sa_flags & SA_SIGINFO) && found_action.sa_sigaction != nullptr) {
    found_action.sa_sigaction(signal_number, info, context);
  } else if (found_action.sa_handler != SIG_DFL && found_action.sa_handler != SIG_IGN) {
    found_action.sa_handler(signal_number);
  } else {
    // Put back the default and send the signal again: it waits until this
    // handler returns, then ends the process as it would have ended it
    // without this handler (a faulting read would also fault again, but a
    // signal that was sent comes only once).
    ::sigaction(signal_number, &found_action, nullptr);
    ::raise(signal_number);
  }
}

void installHandler() {
  struct sigaction action = {};
  action.sa_sigaction = onBusError;
  action.sa_flags = SA_SIGINFO;
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGBUS, &action, &found_action);
}

}  // namespace

unsigned char* mapFile(const File& file, std::size_t size, bool writable_copy,
                       SystemError* err) {
  const int protection = PROT_READ | (writable_copy ? PROT_WRITE : 0);
  void* bytes = ::mmap(nullptr, size, protection, MAP_PRIVATE, fdOf(file), 0);
  if (bytes == MAP_FAILED) {
    failed(err);
    return nullptr;
  }
  // The programs read a level from start to end: its page tables are
  // filled at once, which costs less than a fault for every few pages (and
  // a level not yet in the cache is read meanwhile). Read faults only, so
  // no page becomes a copy of its own; where the system has no such advice,
  // the pages come as they are read.
#if defined(MADV_POPULATE_READ)
  if (::madvise(bytes, size, MADV_POPULATE_READ) == 0) return static_cast<unsigned char*>(bytes);
#endif
#if defined(MADV_WILLNEED)
  ::madvise(bytes, size, MADV_WILLNEED);
#endif
  return static_cast<unsigned char*>(bytes);
}

void unmapFile(unsigned char* bytes, std::size_t size) { ::munmap(bytes, size); }

void guardMapping(const unsigned char* begin, std::size_t size, std::string_view message,
                  int status) {
  std::call_once(handler_installed, installHandler);
  for (Guard& guard : guards) {
    if (guard.begin.load(std::memory_order_relaxed) != 0) continue;
    guard.length = std::min(message.size(), sizeof guard.message);
    std::copy_n(message.data(), guard.length, guard.message);
    guard.status = status;
    guard.end = reinterpret_cast<std::uintptr_t>(begin) + size;
    guard.begin.store(reinterpret_cast<std::uintptr_t>(begin), std::memory_order_release);
    return;
  }
}

void unguardMapping(const unsigned char* begin) {
  for (Guard& guard : guards)
    if (guard.begin.load(std::memory_order_relaxed) == reinterpret_cast<std::uintptr_t>(begin))
      guard.begin.store(0, std::memory_order_release);
}

}  // namespace plaxit
