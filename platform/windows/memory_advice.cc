// Memory advice on Windows: none is given. The measured cost of fresh
// memory is that of a Linux virtual machine.
#include "platform/memory_advice.h"

namespace plaxit {

void adviseHugePages(void*, std::size_t) {}

void releasePages(void*, std::size_t) {}

}  // namespace plaxit
