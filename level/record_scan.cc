#include "level/record_scan.h"

namespace plaxit {

std::optional<FoundRecord> RecordScan::next() {
  for (;;) {
    from_ = nextTagCandidate(image_, from_);
    if (from_ >= image_.length) return std::nullopt;
    const auto offset = static_cast<std::int32_t>(from_);
    ++from_;
    std::int64_t end = 0;
    std::optional<ObjectRecord> record = recordAt(image_, offset, finders_, &end);
    if (!record) continue;

    // Offsets only grow: a holder that ends at or before this tag holds no
    // later one either.
    while (!holders_.empty() && holders_.front().end <= offset)
      holders_.pop_front();
    const int inside = holders_.empty() ? 0 : holders_.front().number;
    const int number = ++count_;
    if (holders_.empty() || end > holders_.back().end)
      holders_.push_back({number, end});
    return FoundRecord{*record, number, inside, end};
  }
}

}  // namespace plaxit
