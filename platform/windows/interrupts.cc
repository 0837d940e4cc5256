// Console interruptions on Windows: Ctrl-C, Ctrl-Break, closing the window.
#include "platform/interrupts.h"

#include <windows.h>

#include <atomic>
#include <mutex>
#include <string>

#include "platform/windows/windows_text.h"

namespace plaxit {

namespace {

// The file to remove. The handler runs on a thread of its own; the file was
// opened sharing the right to delete it, so it can go while the save holds
// it open.
std::wstring armed_path;
std::atomic<const wchar_t*> path_to_remove{nullptr};

BOOL WINAPI removeAndEnd(DWORD) {
  if (const wchar_t* path = path_to_remove.exchange(nullptr)) DeleteFileW(path);
  return FALSE;  // on to the handler that was there before, which ends the process
}

}  // namespace

// A process started with Ctrl-C ignored never gets it, so nothing ignored
// is ever taken over here.
RemoveOnInterrupt::RemoveOnInterrupt(const std::filesystem::path& path) {
  armed_path = systemPath(path);
  path_to_remove.store(armed_path.c_str());
  SetConsoleCtrlHandler(removeAndEnd, TRUE);
}

RemoveOnInterrupt::~RemoveOnInterrupt() {
  SetConsoleCtrlHandler(removeAndEnd, FALSE);
  path_to_remove.store(nullptr);
  armed_path.clear();
}

namespace {

// The first console event that came during a hold, plus one; 0 for none.
std::atomic<DWORD> held_event{0};
// Whether a hold was kept to the end: its handler stays, and what it held
// back waits for takeHeldInterruption().
bool held_to_the_end = false;

BOOL WINAPI holdBack(DWORD event) {
  DWORD none = 0;
  held_event.compare_exchange_strong(none, event + 1);
  // Handled: the process goes on. Closing the console window still ends it
  // once the handlers return; the rename has then run or never started.
  return TRUE;
}

std::string eventName(DWORD held) {
  switch (held) {
    case 0:
      return std::string();
    case CTRL_C_EVENT + 1:
      return "Ctrl-C";
    case CTRL_BREAK_EVENT + 1:
      return "Ctrl-Break";
    default:
      return "the console window closing";
  }
}

}  // namespace

HoldInterrupts::HoldInterrupts() {
  if (!held_to_the_end) held_event.store(0);
  // Handlers run last in, first called: this one before RemoveOnInterrupt's.
  SetConsoleCtrlHandler(holdBack, TRUE);
}

HoldInterrupts::~HoldInterrupts() {
  if (kept_) return;
  SetConsoleCtrlHandler(holdBack, FALSE);
  if (held_to_the_end) return;
  const DWORD event = held_event.exchange(0);
  // End as the interruption would have ended the process, the held file
  // removed first.
  if (event != 0) {
    if (const wchar_t* path = path_to_remove.exchange(nullptr)) DeleteFileW(path);
    ExitProcess(STATUS_CONTROL_C_EXIT);
  }
}

void HoldInterrupts::keepToTheEnd() {
  kept_ = true;
  held_to_the_end = true;
}

std::string takeHeldInterruption() {
  return held_to_the_end ? eventName(held_event.exchange(0)) : std::string();
}

namespace {

// The note as a console takes it (UTF-16) and as a file or pipe does
// (UTF-8); the handler runs on a thread of its own, so the two are guarded.
std::mutex note_mutex;
std::wstring note_wide;
std::string note_bytes;

BOOL WINAPI writeNote(DWORD) {
  const std::lock_guard<std::mutex> lock(note_mutex);
  const HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
  DWORD mode = 0, written = 0;
  if (!note_bytes.empty() && err != nullptr && err != INVALID_HANDLE_VALUE) {
    if (GetConsoleMode(err, &mode))
      WriteConsoleW(err, note_wide.data(), static_cast<DWORD>(note_wide.size()), &written,
                    nullptr);
    else
      WriteFile(err, note_bytes.data(), static_cast<DWORD>(note_bytes.size()), &written,
                nullptr);
  }
  note_bytes.clear();
  return FALSE;  // on to the handler that was there before, which ends the process
}

}  // namespace

// Handlers run last in, first called: a save's, made later, before this.
NoteOnInterrupt::NoteOnInterrupt() { SetConsoleCtrlHandler(writeNote, TRUE); }

NoteOnInterrupt::~NoteOnInterrupt() {
  SetConsoleCtrlHandler(writeNote, FALSE);
  set(std::string_view());
}

void NoteOnInterrupt::set(std::string_view line) {
  const std::lock_guard<std::mutex> lock(note_mutex);
  note_bytes.clear();
  note_wide.clear();
  if (line.empty()) return;
  note_bytes.assign(line);
  note_bytes += "\r\n";
  note_wide = wideOf(note_bytes);
}

void keepRunningOnBrokenPipe() {}

}  // namespace plaxit
