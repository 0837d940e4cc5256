// The system's half of a file mapped into memory (FileMemory::mapFile()):
// making and dropping the mapping, and what happens when reading it fails.
//
// A mapping shows the file as it is, not as it was when it was mapped: on
// Linux even a private mapping shows later writes to pages it has not
// copied, and a page past the end of a file that shrank cannot be read at
// all (SIGBUS on POSIX, EXCEPTION_IN_PAGE_ERROR on Windows). No size check
// beforehand can rule that out, as the file may shrink just after it; so
// such a fault inside a guarded mapping ends the process with a message
// instead of a crash. For the platform's own code.
#ifndef PLAXIT_PLATFORM_FILE_MAPPING_H_
#define PLAXIT_PLATFORM_FILE_MAPPING_H_

#include <cstddef>
#include <string_view>

#include "platform/files.h"
#include "platform/system_error.h"

namespace plaxit {

// Maps the first `size` bytes of the open file `file` for reading. With
// `writable_copy`, the pages may also be written: a page written becomes
// this process's own copy, and the file never changes. Returns nullptr and
// sets `*err` where the system maps no such file. REQUIRES: size > 0.
[[nodiscard]] unsigned char* mapFile(const File& file, std::size_t size, bool writable_copy,
                                     SystemError* err);

// Drops a mapping made by mapFile().
void unmapFile(unsigned char* bytes, std::size_t size);

// While the `size` bytes at `begin` are guarded, a fault in reading them
// writes `message` to standard error as it is and ends the process with
// `status`, running no other code of the program; a fault anywhere else goes
// to the handler that was there before (in a sanitizer's build, the
// sanitizer's, which reports it). Up to four mappings are guarded at once;
// one more is left unguarded, and a fault in it goes on as any other.
void guardMapping(const unsigned char* begin, std::size_t size, std::string_view message,
                  int status);

// Ends the guard of the mapping at `begin`; nothing when none guards it.
void unguardMapping(const unsigned char* begin);

}  // namespace plaxit

#endif  // PLAXIT_PLATFORM_FILE_MAPPING_H_
