#include "level/text_end.h"

#include <cstring>

namespace plaxit {

std::int64_t TextEndFinder::zeroAtOrAfter(std::int64_t start) {
  if (searched_from_ >= 0 && start >= searched_from_ &&
      (found_ < 0 || start <= found_))
    return found_;
  const std::int64_t rest = image_.length - start;
  const unsigned char* bytes = bytesAt(image_, start, rest);
  if (bytes == nullptr || rest == 0) return -1;
  const void* zero = std::memchr(bytes, 0, static_cast<std::size_t>(rest));
  searched_from_ = start;
  found_ = zero == nullptr ? -1 : start + (static_cast<const unsigned char*>(zero) - bytes);
  return found_;
}

}  // namespace plaxit
