// Signals, and their Windows counterparts, as the tools meet them.
#ifndef PLAXIT_PLATFORM_INTERRUPTS_H_
#define PLAXIT_PLATFORM_INTERRUPTS_H_

#include <filesystem>
#include <string>
#include <string_view>

namespace plaxit {

// While it lives, an interruption first removes `path`, then ends the
// process as it would have ended it: on POSIX the signals that end a
// process by default and that a user or the system sends (SIGINT, SIGTERM,
// SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGXFSZ, SIGXCPU, SIGVTALRM,
// SIGPROF); on Windows Ctrl-C, Ctrl-Break and closing the console window.
// A signal that is ignored when the guard is made stays ignored, and the
// handlers found are restored when it goes. One guard at a time.
class RemoveOnInterrupt {
 public:
  explicit RemoveOnInterrupt(const std::filesystem::path& path);
  ~RemoveOnInterrupt();
  RemoveOnInterrupt(const RemoveOnInterrupt&) = delete;
  RemoveOnInterrupt& operator=(const RemoveOnInterrupt&) = delete;
};

// While it lives, the interruptions that RemoveOnInterrupt handles are
// held back: they wait until it goes. For the steps of a save that must
// not be cut in two (naming the new file, replacing the older one). Made
// inside a RemoveOnInterrupt's life, the one it holds back then removes the
// file and ends the process as it goes, unless the hold is kept.
class HoldInterrupts {
 public:
  HoldInterrupts();
  ~HoldInterrupts();
  HoldInterrupts(const HoldInterrupts&) = delete;
  HoldInterrupts& operator=(const HoldInterrupts&) = delete;

  // Makes the hold last to the end of the process, past this object: for a
  // run whose work is done (its output in place), which no interruption
  // may then end with a status that says nothing was written. The
  // interruptions that come are told by takeHeldInterruption().
  void keepToTheEnd();

 private:
  bool kept_ = false;
};

// The first interruption that came since a hold was kept to the end (see
// HoldInterrupts::keepToTheEnd()), taken so that it ends nothing: its name
// ("SIGINT", "Ctrl-C"), or an empty text when none came, when none was kept,
// or when it was one that the process ignores. The hold stays.
std::string takeHeldInterruption();
// While it lives, an interruption (the ones RemoveOnInterrupt handles)
// first writes the note set last, if any, as a line to standard error, then
// ends the process as it would have ended it: for a run that holds work not
// yet saved, such as plaxit's dialogue, which the user should not lose
// without a word. A signal ignored when the guard is made stays ignored,
// and the handlers found are put back when it goes. The guards of a save
// made meanwhile act first (a temporary file is removed), then this one.
// One at a time.
class NoteOnInterrupt {
 public:
  NoteOnInterrupt();
  ~NoteOnInterrupt();
  NoteOnInterrupt(const NoteOnInterrupt&) = delete;
  NoteOnInterrupt& operator=(const NoteOnInterrupt&) = delete;

  // Sets the note: UTF-8 text, already shown as the terminal rule shows
  // text on standard error, without its line end; empty for none. Written
  // to a Windows console as UTF-16, as StandardWriter::writeText() writes.
  void set(std::string_view line);
};

// From here on a write to a pipe whose reader has gone fails with
// ErrorKind::kBrokenPipe instead of ending the process (POSIX: SIGPIPE is
// ignored). For a program whose work is a file it writes: it must finish
// that work whatever happens to its standard output. Windows has no such
// signal: a write there always fails instead.
void keepRunningOnBrokenPipe();

}  // namespace plaxit

#endif  // PLAXIT_PLATFORM_INTERRUPTS_H_
