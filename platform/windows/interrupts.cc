// Console interruptions on Windows: Ctrl-C, Ctrl-Break, closing the window.
#include "platform/interrupts.h"

#include <windows.h>

#include <atomic>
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

void keepRunningOnBrokenPipe() {}

}  // namespace plaxit
