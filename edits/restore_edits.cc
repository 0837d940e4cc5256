// Objects set back to their values in an original copy of the level;
// more in restore_edits.h.
#include "edits/restore_edits.h"

#include <algorithm>
#include <optional>

namespace plaxit {

namespace {

std::string objectName(int number) { return "object " + std::to_string(number); }

// The bytes that a restore of `record` writes, as they stand now.
std::string_view restoredBytes(const ObjectRecord& record) {
  const std::string_view fixed = record.fixedBytes();
  const std::string_view room = record.room();
  // The room follows the fixed bytes, so the two views are one run.
  return std::string_view(fixed.data() + kRestoreFrom,
                          fixed.size() - static_cast<std::size_t>(kRestoreFrom) + room.size());
}

}  // namespace

bool restoresFrom(LevelImage& original, const std::vector<FoundRecord>& records,
                  const std::vector<int>& numbers, std::vector<RestoreEdit>* restores,
                  std::string* err) {
  for (int number : numbers) {
    const ObjectRecord& record = records[static_cast<std::size_t>(number - 1)].record;
    const std::optional<ObjectRecord> before = recordAt(original, record.offset());
    if (!before || before->kind() != record.kind()) {
      *err = objectName(number) + " (" + std::string(record.tagText()) + " at offset " +
             std::to_string(record.offset()) + ") is not in the original at that offset";
      return false;
    }
    if (before->room().size() != record.room().size()) {
      *err = objectName(number) + "'s room has " + std::to_string(record.room().size()) +
             " letters, in the original " + std::to_string(before->room().size()) +
             ": only a room of the same length can be restored";
      return false;
    }
    restores->push_back(
        {number, record.offset(), record.kind(), std::string(restoredBytes(*before))});
  }
  return true;
}

bool applyRestore(const RestoreEdit& restore, LevelImage& image, std::string* err) {
  const std::string which = objectName(restore.number);
  const std::optional<ObjectRecord> record = recordAt(image, restore.offset);
  if (!record || record->kind() != restore.kind) {
    *err = which + " is no object any more: an earlier change of this call wrote over its tag";
    return false;
  }
  if (restoredBytes(*record).size() != restore.bytes.size()) {
    *err = which + "'s room changed its length with the earlier changes of this call";
    return false;
  }
  unsigned char* bytes = bytesAt(image, std::int64_t{restore.offset} + kRestoreFrom,
                                 static_cast<std::int64_t>(restore.bytes.size()));
  std::copy(restore.bytes.begin(), restore.bytes.end(), bytes);
  return true;
}

}  // namespace plaxit
