// An open File as the Windows half of the platform unit holds it: a HANDLE,
// and the largest piece one ReadFile or WriteFile call is given.
#ifndef PLAXIT_PLATFORM_WINDOWS_FILE_HANDLE_H_
#define PLAXIT_PLATFORM_WINDOWS_FILE_HANDLE_H_

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <utility>

#include "platform/files.h"

namespace plaxit {

inline HANDLE handleOf(const File& file) { return reinterpret_cast<HANDLE>(file.native_); }

// Makes `*file` the owner of `handle`, closing the file it had.
inline void adopt(HANDLE handle, File* file) {
  File opened;
  opened.native_ = reinterpret_cast<std::intptr_t>(handle);
  *file = std::move(opened);
}

// The largest piece one ReadFile or WriteFile call is given.
inline constexpr std::size_t kMaxPiece = std::size_t{1} << 30;

}  // namespace plaxit

#endif  // PLAXIT_PLATFORM_WINDOWS_FILE_HANDLE_H_
