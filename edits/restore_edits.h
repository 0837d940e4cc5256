// Undoing changes: objects of a level set back to their six numbers and
// room as another copy of the level (the original) holds them, byte for
// byte, so that an object moved by nudges that do not add up exactly comes
// back where it was.
//
// An object is matched by its offset and tag, not by its number: the
// number only names it in the level being edited. An object that the
// original has not at that offset with that tag, or whose room there has
// another length (its label would move), cannot be restored.
#ifndef PLAXIT_EDITS_RESTORE_EDITS_H_
#define PLAXIT_EDITS_RESTORE_EDITS_H_

#include <cstdint>
#include <string>
#include <vector>

#include "level/level_image.h"
#include "level/record_scan.h"

namespace plaxit {

// One object to set back: the bytes from its position to the end of its
// room text, as the original holds them.
struct RestoreEdit {
  int number = 0;            // the object's number in the level being edited
  std::int32_t offset = 0;   // of its tag, in both files
  RecordKind kind = RecordKind::kModel;
  std::string bytes;         // the six numbers, then the room text
};

// The first byte a restore writes, counted from the tag.
inline constexpr std::int64_t kRestoreFrom = kRecordPositionOffset;

// Reads from `original` the restore of each of `numbers` (numbers of
// `records`, every object of the level as loaded, in walk order).
// Returns false and sets `*err` to the reason, naming the object, when one
// cannot be restored. REQUIRES: each number is one of `records`.
[[nodiscard]] bool restoresFrom(LevelImage& original, const std::vector<FoundRecord>& records,
                                const std::vector<int>& numbers, std::vector<RestoreEdit>* restores,
                                std::string* err);

// Writes `restore` into `image`, the level it was read for. Returns false
// and sets `*err` when an earlier change of the same call wrote over the
// object's tag or changed its room's length.
[[nodiscard]] bool applyRestore(const RestoreEdit& restore, LevelImage& image, std::string* err);

}  // namespace plaxit

#endif  // PLAXIT_EDITS_RESTORE_EDITS_H_
