// Mapped files on Windows, and the exception handler that turns a failed
// read of a mapped file (EXCEPTION_IN_PAGE_ERROR: the file shrank, or its
// network drive went away) into a message.
#include "platform/file_mapping.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

#include "platform/windows/file_handle.h"
#include "platform/windows/windows_text.h"

namespace plaxit {

namespace {

// Maps files into memory, and ends the process with a prepared message when a page of a guarded
// mapping cannot be read. guardMapping() enters a mapping's address range, texts and exit status
// in a fixed table, where the exception handler looks up the failing address. A nonzero `begin`
// marks an entry as in use: it is stored last with release and loaded first with acquire, so that
// a handler that finds it also finds the other fields set.
struct Guard {
  std::atomic<std::uintptr_t> begin{0};
  std::uintptr_t end = 0;
  int status = 1;
  std::string message;   // UTF-8, for a file or a pipe
  std::wstring wide;     // for a console window
};

Guard guards[4];
std::once_flag handler_installed;

LONG CALLBACK onException(EXCEPTION_POINTERS* pointers) {
  const EXCEPTION_RECORD* record = pointers->ExceptionRecord;
  if (record->ExceptionCode != EXCEPTION_IN_PAGE_ERROR || record->NumberParameters < 2)
    return EXCEPTION_CONTINUE_SEARCH;
  // For an in-page error the second parameter is the address whose access failed.
  const auto address = static_cast<std::uintptr_t>(record->ExceptionInformation[1]);
  for (Guard& guard : guards) {
    const std::uintptr_t begin = guard.begin.load(std::memory_order_acquire);
    if (begin == 0 || address < begin || address >= guard.end) continue;
    const HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
    DWORD mode = 0, written = 0;
    if (GetConsoleMode(err, &mode))
      WriteConsoleW(err, guard.wide.data(), static_cast<DWORD>(guard.wide.size()), &written,
                    nullptr);
    else
      WriteFile(err, guard.message.data(), static_cast<DWORD>(guard.message.size()), &written,
                nullptr);
    // Runs no destructors or exit handlers, so output still buffered in the process is lost.
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(guard.status));
  }
  return EXCEPTION_CONTINUE_SEARCH;
}

}  // namespace

unsigned char* mapFile(const File& file, std::size_t size, bool writable_copy,
                       SystemError* err) {
  const HANDLE handle = handleOf(file);
  // The two zeros make the section as long as the file, so an empty file fails here.
  // PAGE_WRITECOPY keeps writes in private pages, away from the file.
  const HANDLE section = CreateFileMappingW(
      handle, nullptr, writable_copy ? PAGE_WRITECOPY : PAGE_READONLY, 0, 0, nullptr);
  if (section == nullptr) {
    failed(err);
    return nullptr;
  }
  void* bytes = MapViewOfFile(section, writable_copy ? FILE_MAP_COPY : FILE_MAP_READ, 0, 0, size);
  if (bytes == nullptr) failed(err);
  // The view keeps the section as long as it needs it.
  CloseHandle(section);
  return static_cast<unsigned char*>(bytes);
}

void unmapFile(unsigned char* bytes, std::size_t) { UnmapViewOfFile(bytes); }

void guardMapping(const unsigned char* begin, std::size_t size, std::string_view message,
                  int status) {
  std::call_once(handler_installed, [] { AddVectoredExceptionHandler(1, onException); });
  // With all four entries in use the loop runs out, and the mapping stays unguarded.
  for (Guard& guard : guards) {
    if (guard.begin.load(std::memory_order_relaxed) != 0) continue;
    guard.message = std::string(message);
    guard.wide = wideOf(message);
    guard.status = status;
    guard.end = reinterpret_cast<std::uintptr_t>(begin) + size;
    guard.begin.store(reinterpret_cast<std::uintptr_t>(begin), std::memory_order_release);
    return;
  }
}

// Frees the entry for reuse; unmapFile() does not do it.
void unguardMapping(const unsigned char* begin) {
  for (Guard& guard : guards)
    if (guard.begin.load(std::memory_order_relaxed) == reinterpret_cast<std::uintptr_t>(begin))
      guard.begin.store(0, std::memory_order_release);
}

}  // namespace plaxit
