// Advice to the system about memory, for FileMemory; each half of the
// platform unit gives what its system takes.
#ifndef PLAXIT_PLATFORM_MEMORY_ADVICE_H_
#define PLAXIT_PLATFORM_MEMORY_ADVICE_H_

#include <cstddef>

namespace plaxit {

// The `size` bytes at `bytes` will be written once, in order: back them with
// huge pages where the system can. The memory works the same without.
void adviseHugePages(void* bytes, std::size_t size);

// The `size` bytes at `bytes` are not read again: their memory goes back to
// the system at once; their contents are undefined afterwards.
// REQUIRES: whole huge pages of one allocation.
void releasePages(void* bytes, std::size_t size);

}  // namespace plaxit

#endif  // PLAXIT_PLATFORM_MEMORY_ADVICE_H_
