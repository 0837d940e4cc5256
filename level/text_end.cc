// Finding the zero bytes that end the texts of a level image; more in
// text_end.h.
#include "level/text_end.h"

#include <cstring>

namespace plaxit {

std::int64_t TextEndFinder::zeroAtOrAfter(std::int64_t start) {
  if (start >= none_from_) return -1;
  if (searched_from_ >= 0 && start >= searched_from_ && start <= found_)
    return found_;
  const std::int64_t rest = image_.length - start;
  const unsigned char* bytes = bytesAt(image_, start, rest);
  if (bytes == nullptr || rest == 0) return -1;
  const void* zero = std::memchr(bytes, 0, static_cast<std::size_t>(rest));
  if (zero == nullptr) {
    none_from_ = start;
    return -1;
  }
  searched_from_ = start;
  found_ = start + (static_cast<const unsigned char*>(zero) - bytes);
  return found_;
}

}  // namespace plaxit
