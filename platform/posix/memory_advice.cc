// Memory advice on POSIX systems; only Linux takes any.
#include "platform/memory_advice.h"

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace plaxit {

void adviseHugePages([[maybe_unused]] void* bytes, [[maybe_unused]] std::size_t size) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  ::madvise(bytes, size, MADV_HUGEPAGE);
#endif
}

void releasePages([[maybe_unused]] void* bytes, [[maybe_unused]] std::size_t size) {
#if defined(__linux__)
  ::madvise(bytes, size, MADV_DONTNEED);
#endif
}

}  // namespace plaxit
