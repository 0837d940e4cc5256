// The new files a save makes beside its output on Windows: under a
// temporary name, created exclusively.
#include "platform/save/windows/temporary_file.h"

#include "platform/save/temporary_names.h"
#include "platform/windows/file_handle.h"
#include "platform/windows/windows_text.h"

namespace plaxit {

namespace {

// Hands the shared retry loop two callables: one that opens a drawn name with CREATE_NEW, and this
// test, which tells a taken name, worth another draw, from a failure that ends the loop.
bool nameTaken(const SystemError& err) {
  return err.code == ERROR_FILE_EXISTS || err.code == ERROR_ALREADY_EXISTS;
}

}  // namespace

bool createTemporaryBeside(const std::filesystem::path& output, DWORD flags,
                           std::filesystem::path* temporary, File* file,
                           SystemError* err) {
  return createTemporaryBeside(
      output,
      [flags](const std::filesystem::path& path, File* created, SystemError* error) {
        // With only deletion shared, no other program can open the file to read or write while
        // this handle is open.
        const HANDLE handle = CreateFileW(systemPath(path).c_str(), GENERIC_WRITE | DELETE,
                                          FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                                          flags | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        if (handle == INVALID_HANDLE_VALUE) return failed(error);
        adopt(handle, created);
        return true;
      },
      nameTaken, temporary, file, err);
}

}  // namespace plaxit
