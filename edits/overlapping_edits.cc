// Edits of objects that overlap; more in overlapping_edits.h.
#include "edits/overlapping_edits.h"

#include <cstdint>
#include <map>

namespace plaxit {

// Finds edits of different objects that would put different bytes at the same offset. Each edit is
// laid out as the bytes from setBytes() at its field's place in the level, and a map by offset
// remembers who wrote there. Nothing is changed here; the first clash ends the check.
bool checkOverlaps(const std::vector<RecordEdit>& edits, const std::vector<FoundRecord>& records,
                   const std::function<std::string_view(int number)>& row_of,
                   std::string* err) {
  struct Written {
    char byte;
    int number;
  };
  std::map<std::int64_t, Written> written;  // by offset
  for (const RecordEdit& edit : edits) {
    const FoundRecord& found = records[static_cast<std::size_t>(edit.number - 1)];
    std::int64_t at = found.record.offset() + fieldBytes(*edit.field).offset;
    for (char byte : setBytes(edit)) {
      // When the offset is already taken, try_emplace leaves the first writer in place, and the
      // test below compares against that one.
      const auto [it, inserted] = written.try_emplace(at, Written{byte, edit.number});
      // Equal bytes are no clash, nor are two edits of one object.
      if (!inserted && it->second.number != edit.number && it->second.byte != byte) {
        const int other = it->second.number;
        *err = std::string(row_of(other)) + " and " + std::string(row_of(edit.number)) +
               " change objects " + std::to_string(other) + " and " +
               std::to_string(edit.number) + ", which overlap, and write the byte at offset " +
               std::to_string(at) + " two ways; change one of them only";
        return false;
      }
      ++at;
    }
  }
  return true;
}

}  // namespace plaxit
