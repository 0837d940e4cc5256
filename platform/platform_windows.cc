// The platform unit on Windows. Every file name goes to the wide (UTF-16)
// calls, so no code page or best-fit conversion ever changes a name.
#include "platform/platform.h"

#include <windows.h>
#include <shellapi.h>

#include <fcntl.h>
#include <io.h>

#include <atomic>
#include <cstdio>
#include <iostream>
#include <string_view>
#include <system_error>

namespace plaxit {

namespace {

// The system's messages usually end in a full stop and a line break, so the end is stripped until
// another character stands there: "Access is denied.\r\n" becomes "Access is denied", which fits
// inside a longer error line.
std::string reasonFor(DWORD error) {
  std::string text = std::system_category().message(static_cast<int>(error));
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' ||
                           text.back() == ' ' || text.back() == '.'))
    text.pop_back();
  return text;
}

HANDLE handleOf(const File& file) {
  return reinterpret_cast<HANDLE>(file.native_);
}

// Hands ownership of `handle` to `*file`. The move closes whatever `*file` held before and leaves
// `opened` empty, so its destructor closes nothing.
void adopt(HANDLE handle, File* file) {
  File opened;
  opened.native_ = reinterpret_cast<std::intptr_t>(handle);
  *file = std::move(opened);
}

// The largest piece one ReadFile or WriteFile call is given.
constexpr std::size_t kMaxPiece = std::size_t{1} << 30;

// The file to remove when the console is interrupted during a save. The
// handler runs on a thread of its own; the file was opened with
// FILE_SHARE_DELETE, so it can be removed while the save holds it open.
std::wstring armed_path;
// Points into armed_path's buffer, so that string must not change while this is set. Both sides
// take the pointer with exchange(), so only one of them gets it.
std::atomic<const wchar_t*> path_to_remove{nullptr};

// Treats every console event alike. A second event finds the pointer already taken and deletes
// nothing.
BOOL WINAPI removeAndEnd(DWORD) {
  if (const wchar_t* path = path_to_remove.exchange(nullptr))
    DeleteFileW(path);
  return FALSE;  // on to the default handler, which ends the process
}

HANDLE standardHandle(StandardStream stream) {
  return GetStdHandle(stream == StandardStream::kInput    ? STD_INPUT_HANDLE
                      : stream == StandardStream::kOutput ? STD_OUTPUT_HANDLE
                                                          : STD_ERROR_HANDLE);
}

// Converts in two calls: the first only measures, the second fills a string of that size. For
// "aé", 2 UTF-16 units, the size is 3 bytes. The length is passed explicitly, so no terminator is
// counted; an empty text returns early because the call rejects a length of 0.
std::string utf8Of(const std::wstring& wide) {
  if (wide.empty()) return std::string();
  const int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(),
                                       static_cast<int>(wide.size()), nullptr,
                                       0, nullptr, nullptr);
  std::string text(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                      text.data(), size, nullptr, nullptr);
  return text;
}

}  // namespace

std::vector<std::filesystem::path> commandLineArguments(int, char**) {
  std::vector<std::filesystem::path> arguments;
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr) return arguments;
  // Starts at 1 to skip the program's name. Each argument is copied, since the array and its
  // strings share the one block that LocalFree() releases below.
  for (int i = 1; i < count; ++i) arguments.emplace_back(std::wstring(wide[i]));
  LocalFree(wide);
  return arguments;
}

File::~File() {
  if (isOpen()) CloseHandle(handleOf(*this));
}

// Closes the file held so far before taking the other's handle; the other is left empty, so just
// one object closes it. Without the self-check, moving a file onto itself would close it.
File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    if (isOpen()) CloseHandle(handleOf(*this));
    native_ = other.native_;
    other.native_ = kNone;
  }
  return *this;
}

bool openForReading(const std::filesystem::path& path, File* file,
                    FileFacts* facts, std::string* err) {
  // Asked first because CreateFileW refuses a directory with a mere "access denied". When the
  // attributes cannot be read, the open below goes ahead and supplies the reason.
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES &&
      (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    *err = "it is a directory";
    return false;
  }
  // Sharing only for reading: while the file is open, others can neither write, delete nor rename
  // it, and the open fails if someone already has it open for writing.
  const HANDLE handle =
      CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                  OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    *err = reasonFor(GetLastError());
    return false;
  }
  // Owned from here on, so the early return below closes the handle. `*file` and `*facts` are set
  // only on success.
  File opened;
  adopt(handle, &opened);
  LARGE_INTEGER size;
  if (GetFileType(handle) != FILE_TYPE_DISK || !GetFileSizeEx(handle, &size)) {
    *err = "its size cannot be learnt";
    return false;
  }
  facts->size = size.QuadPart;
  facts->permissions = std::filesystem::perms::unknown;
  *file = std::move(opened);
  return true;
}

bool readSome(File& file, unsigned char* into, std::size_t count,
              std::size_t* got, std::string* err) {
  DWORD n = 0;
  // The count is a 32-bit DWORD, so a larger request is cut to kMaxPiece: asked for 3 GiB, one
  // call gives at most 1 GiB. Callers must go on reading until `*got` is 0.
  if (!ReadFile(handleOf(file), into,
                static_cast<DWORD>(count < kMaxPiece ? count : kMaxPiece), &n,
                nullptr)) {
    *err = reasonFor(GetLastError());
    return false;
  }
  *got = n;
  return true;
}

bool createNew(const std::filesystem::path& path, std::filesystem::perms,
               File* file, std::string* err) {
  // CREATE_NEW fails when anything stands at the name, a link included.
  const HANDLE handle = CreateFileW(
      path.c_str(), GENERIC_WRITE, FILE_SHARE_DELETE, nullptr, CREATE_NEW,
      FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    *err = reasonFor(GetLastError());
    return false;
  }
  adopt(handle, file);
  return true;
}

bool writeAll(File& file, const unsigned char* bytes, std::size_t count,
              std::string* err) {
  // Advances by what each call really wrote. 2.5 GiB goes out as 1, 1 and 0.5 GiB when every call
  // writes its full piece; a count of 0 succeeds without a call.
  while (count > 0) {
    DWORD n = 0;
    if (!WriteFile(handleOf(file), bytes,
                   static_cast<DWORD>(count < kMaxPiece ? count : kMaxPiece),
                   &n, nullptr)) {
      *err = reasonFor(GetLastError());
      return false;
    }
    bytes += n;
    count -= n;
  }
  return true;
}

bool flushToDisk(File& file, std::string* err) {
  if (!FlushFileBuffers(handleOf(file))) {
    *err = reasonFor(GetLastError());
    return false;
  }
  return true;
}

bool closeFile(File& file, std::string* err) {
  const HANDLE handle = handleOf(file);
  // Cleared before the close, so that the destructor does not close the handle a second time, even
  // when CloseHandle fails.
  file.native_ = File::kNone;
  if (!CloseHandle(handle)) {
    *err = reasonFor(GetLastError());
    return false;
  }
  return true;
}

bool replaceFile(const std::filesystem::path& from,
                 const std::filesystem::path& to, std::string* err) {
  // Without MOVEFILE_COPY_ALLOWED a move to another volume fails instead of turning into a copy,
  // so both names must be on one volume.
  if (!MoveFileExW(from.c_str(), to.c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    *err = reasonFor(GetLastError());
    return false;
  }
  return true;
}

bool syncFolder(const std::filesystem::path&, std::string*) { return true; }

void removeFile(const std::filesystem::path& path) { DeleteFileW(path.c_str()); }

void removeOnInterrupt(const std::filesystem::path& path) {
  // Disarms any earlier path first, so that armed_path is not reassigned while path_to_remove
  // points into it and the handler is registered only once. The new path is published before the
  // handler goes in.
  keepOnInterrupt();
  armed_path = path.native();
  path_to_remove.store(armed_path.c_str());
  SetConsoleCtrlHandler(removeAndEnd, TRUE);
}

void keepOnInterrupt() {
  // Returns early only when nothing was armed. If the handler has already taken the pointer,
  // armed_path is still filled, and the handler must still be unregistered.
  if (path_to_remove.exchange(nullptr) == nullptr && armed_path.empty()) return;
  SetConsoleCtrlHandler(removeAndEnd, FALSE);
  armed_path.clear();
}

void adviseFreshBuffer(void*, std::size_t) {}

// Nothing to hand back ahead of freeing: the measured cost of fresh memory
// is that of a Linux virtual machine.
void releaseMemory(void*, std::size_t) {}

bool isTerminal(StandardStream stream) {
  DWORD mode = 0;
  // GetConsoleMode succeeds only on a console handle; for a stream redirected to a file or a pipe
  // it fails.
  return GetConsoleMode(standardHandle(stream), &mode) != 0;
}

void writePath(std::ostream& stream, const std::filesystem::path& path) {
  const std::wstring& wide = path.native();
  // The stream is recognised by its address. kInput stands here for "neither cout nor cerr", such
  // as a string stream, which gets UTF-8.
  const StandardStream target = &stream == &std::cout   ? StandardStream::kOutput
                                : &stream == &std::cerr ? StandardStream::kError
                                                        : StandardStream::kInput;
  if (target != StandardStream::kInput && isTerminal(target)) {
    // What the stream and the C library hold goes out first, so the
    // letters stay in order.
    stream.flush();
    std::fflush(target == StandardStream::kOutput ? stdout : stderr);
    DWORD written = 0;
    WriteConsoleW(standardHandle(target), wide.data(),
                  static_cast<DWORD>(wide.size()), &written, nullptr);
    return;
  }
  stream << utf8Of(wide);
}

void writeBinary(std::ostream& stream) {
  if (&stream != &std::cout) return;
  // Flushed before the switch, so that text written earlier still gets its line ends translated.
  stream.flush();
  std::fflush(stdout);
  _setmode(_fileno(stdout), _O_BINARY);
}

ConsoleFacts consoleFacts() {
  ConsoleFacts facts;
  DWORD processes[4];
  // The call returns the full number of processes even when the array is too small for them, so 4
  // entries do not cap the count. It returns 0 on failure.
  facts.processes_on_console = static_cast<int>(GetConsoleProcessList(processes, 4));
  facts.input_is_console = isTerminal(StandardStream::kInput);
  facts.output_is_console = isTerminal(StandardStream::kOutput);
  return facts;
}

void waitForEnterOnConsole() {
  const HANDLE input = standardHandle(StandardStream::kInput);
  DWORD mode = 0;
  if (!GetConsoleMode(input, &mode)) return;
  FlushConsoleInputBuffer(input);
  wchar_t typed[64];
  DWORD count = 0;
  // Line input: ReadConsoleW returns once Enter is pressed.
  while (ReadConsoleW(input, typed, 64, &count, nullptr) && count > 0) {
    // A line longer than the buffer arrives in pieces, and only the last holds the line end: 100
    // letters plus CR LF come as 64 and then 38 units. The loop also ends when a read fails or
    // gives nothing.
    if (std::wstring_view(typed, count).find(L'\n') != std::wstring_view::npos ||
        std::wstring_view(typed, count).find(L'\r') != std::wstring_view::npos)
      return;
  }
}

}  // namespace plaxit
