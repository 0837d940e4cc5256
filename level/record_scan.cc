// The records of a level image in the order plaxit's review walk shows them;
// more in record_scan.h.
#include "level/record_scan.h"

#include <cstring>

namespace plaxit {

namespace {

// Both tags hold the letter O: second in "MODL", first in "OBJE". Looking
// for it with memchr lets the C library's vector code skip the stretches
// without tags, which are almost the whole of a level file.
static_assert(kModelTag[1] == kObjectTag[0]);
constexpr auto kTagLetter = static_cast<unsigned char>(kObjectTag[0]);

// Returns the first offset at or after `from` where the first two letters
// of a tag ("MO" or "OB") stand, or the image's length when there is none:
// no record starts between `from` and that offset.
std::int64_t nextTagCandidate(const LevelImage& image, std::int64_t from) {
  const std::int64_t length = image.length;
  const unsigned char* bytes = bytesAt(image, 0, length);
  if (bytes == nullptr || from < 0) return length;
  for (std::int64_t at = from; at < length;) {
    const void* letter =
        std::memchr(bytes + at, kTagLetter, static_cast<std::size_t>(length - at));
    if (letter == nullptr) break;
    const std::int64_t o = static_cast<const unsigned char*>(letter) - bytes;
    if (o - 1 >= from && bytes[o - 1] == kModelTag[0]) return o - 1;
    if (o + 1 < length && bytes[o + 1] == kObjectTag[1]) return o;
    at = o + 1;
  }
  return length;
}

}  // namespace

std::optional<FoundRecord> RecordScan::next() {
  for (;;) {
    from_ = nextTagCandidate(image_, from_);
    if (from_ >= image_.length) return std::nullopt;
    const auto offset = static_cast<std::int32_t>(from_);
    ++from_;
    std::int64_t end = 0;
    RecordTexts texts;
    std::optional<ObjectRecord> record =
        recordAt(image_, offset, room_end_, label_end_, name_end_, &texts, &end);
    if (!record) continue;

    // Offsets only grow: a holder that ends at or before this tag holds no
    // later one either.
    while (!holders_.empty() && holders_.front().end <= offset)
      holders_.pop_front();
    const int inside = holders_.empty() ? 0 : holders_.front().number;
    const int number = ++count_;
    if (holders_.empty() || end > holders_.back().end)
      holders_.push_back({number, end});
    return FoundRecord{*record, number, inside, end, texts};
  }
}

std::vector<FoundRecord> allRecords(LevelImage& image) {
  std::vector<FoundRecord> records;
  RecordScan scan(image);
  while (std::optional<FoundRecord> found = scan.next()) records.push_back(*found);
  return records;
}

}  // namespace plaxit
