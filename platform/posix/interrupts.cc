// Signals on POSIX systems.
#include "platform/interrupts.h"

#include <pthread.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <iterator>
#include <string>

namespace plaxit {

namespace {

// The signals that end a process by default and that a user, a script or
// the system sends; not those of a crash.
constexpr int kInterrupts[] = {SIGINT,  SIGTERM, SIGHUP,  SIGQUIT,   SIGUSR1, SIGUSR2,
                               SIGALRM, SIGXFSZ, SIGXCPU, SIGVTALRM, SIGPROF};
constexpr std::size_t kCount = std::size(kInterrupts);
constexpr const char* kInterruptNames[] = {"SIGINT",  "SIGTERM", "SIGHUP",  "SIGQUIT",
                                           "SIGUSR1", "SIGUSR2", "SIGALRM", "SIGXFSZ",
                                           "SIGXCPU", "SIGVTALRM", "SIGPROF"};
static_assert(std::size(kInterruptNames) == kCount, "a name for each signal, in order");

std::size_t indexOf(int signal_number) {
  std::size_t i = 0;
  while (i + 1 < kCount && kInterrupts[i] != signal_number) ++i;
  return i;
}

// What each signal did before the guard, and whether the guard took it.
struct sigaction found_actions[kCount];
bool taken[kCount];

// The path to remove, where the handler can read it without locking or
// allocating. Set before the handlers go in and cleared after they are out.
std::string armed_path;
std::atomic<const char*> path_to_remove{nullptr};

extern "C" void removeAndEnd(int signal_number) {
  if (const char* path = path_to_remove.exchange(nullptr)) ::unlink(path);
  // End the way the signal would have ended the process without the guard,
  // so that the shell sees it: put back what was there, and send it again.
  for (std::size_t i = 0; i < kCount; ++i)
    if (kInterrupts[i] == signal_number) ::sigaction(signal_number, &found_actions[i], nullptr);
  ::raise(signal_number);
}

}  // namespace

RemoveOnInterrupt::RemoveOnInterrupt(const std::filesystem::path& path) {
  armed_path = path.native();
  path_to_remove.store(armed_path.c_str());
  struct sigaction action = {};
  action.sa_handler = removeAndEnd;
  sigemptyset(&action.sa_mask);
  for (int signal_number : kInterrupts) sigaddset(&action.sa_mask, signal_number);
  for (std::size_t i = 0; i < kCount; ++i) {
    taken[i] = false;
    if (::sigaction(kInterrupts[i], nullptr, &found_actions[i]) != 0) continue;
    // A signal the user chose to ignore (nohup, trap '' INT) stays ignored.
    if (found_actions[i].sa_handler == SIG_IGN) continue;
    taken[i] = ::sigaction(kInterrupts[i], &action, nullptr) == 0;
  }
}

RemoveOnInterrupt::~RemoveOnInterrupt() {
  for (std::size_t i = 0; i < kCount; ++i)
    if (taken[i]) ::sigaction(kInterrupts[i], &found_actions[i], nullptr);
  path_to_remove.store(nullptr);
  armed_path.clear();
}

namespace {

sigset_t interruptSet() {
  sigset_t set;
  sigemptyset(&set);
  for (int signal_number : kInterrupts) sigaddset(&set, signal_number);
  return set;
}

// The mask the process had before the hold; one hold at a time.
sigset_t mask_before_hold;
// Whether a hold was kept to the end, and the mask the process had before
// it: what that mask held back was held by others, not by the hold.
bool held_to_the_end = false;
sigset_t mask_before_kept;

}  // namespace

HoldInterrupts::HoldInterrupts() {
  const sigset_t set = interruptSet();
  ::pthread_sigmask(SIG_BLOCK, &set, &mask_before_hold);
}

HoldInterrupts::~HoldInterrupts() {
  if (!kept_) ::pthread_sigmask(SIG_SETMASK, &mask_before_hold, nullptr);
}

void HoldInterrupts::keepToTheEnd() {
  kept_ = true;
  if (held_to_the_end) return;
  held_to_the_end = true;
  mask_before_kept = mask_before_hold;
}

std::string takeHeldInterruption() {
  std::string first;
  sigset_t pending;
  if (!held_to_the_end || ::sigpending(&pending) != 0) return first;
  for (int signal_number : kInterrupts) {
    if (!sigismember(&pending, signal_number) ||
        sigismember(&mask_before_kept, signal_number))
      continue;
    sigset_t one;
    sigemptyset(&one);
    sigaddset(&one, signal_number);
    const struct timespec now = {0, 0};
    if (::sigtimedwait(&one, nullptr, &now) != signal_number) continue;
    // A held signal waits even where it is ignored (nohup, trap '' INT):
    // taken, it is told only where it would have ended the process.
    struct sigaction action;
    if (::sigaction(signal_number, nullptr, &action) == 0 && action.sa_handler == SIG_IGN)
      continue;
    if (first.empty()) first = kInterruptNames[indexOf(signal_number)];
  }
  return first;
}

namespace {

// What each signal did before the note's guard, and whether it took it.
struct sigaction actions_before_note[kCount];
bool note_took[kCount];

// Two places for the note: set() writes the one the handler does not read,
// then points the handler to it (-1: no note).
std::string notes[2];
std::atomic<int> note_shown{-1};

extern "C" void writeNoteAndEnd(int signal_number) {
  const int shown = note_shown.exchange(-1);
  if (shown >= 0) {
    const std::string& note = notes[shown];
    // One try: the process ends whatever the write does.
    [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, note.data(), note.size());
  }
  ::sigaction(signal_number, &actions_before_note[indexOf(signal_number)], nullptr);
  ::raise(signal_number);
}

}  // namespace

NoteOnInterrupt::NoteOnInterrupt() {
  struct sigaction action = {};
  action.sa_handler = writeNoteAndEnd;
  sigemptyset(&action.sa_mask);
  for (int signal_number : kInterrupts) sigaddset(&action.sa_mask, signal_number);
  for (std::size_t i = 0; i < kCount; ++i) {
    note_took[i] = false;
    if (::sigaction(kInterrupts[i], nullptr, &actions_before_note[i]) != 0) continue;
    if (actions_before_note[i].sa_handler == SIG_IGN) continue;
    note_took[i] = ::sigaction(kInterrupts[i], &action, nullptr) == 0;
  }
}

NoteOnInterrupt::~NoteOnInterrupt() {
  for (std::size_t i = 0; i < kCount; ++i)
    if (note_took[i]) ::sigaction(kInterrupts[i], &actions_before_note[i], nullptr);
  note_shown.store(-1);
}

void NoteOnInterrupt::set(std::string_view line) {
  if (line.empty()) {
    note_shown.store(-1);
    return;
  }
  const int next = note_shown.load() == 0 ? 1 : 0;
  notes[next].assign(line);
  notes[next] += '\n';
  note_shown.store(next);
}

void keepRunningOnBrokenPipe() { ::signal(SIGPIPE, SIG_IGN); }

}  // namespace plaxit
