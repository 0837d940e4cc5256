// Undoing changes: objects of a level set back to their six numbers and
// room, or to some of them, as another copy of the level (the original)
// holds them, byte for byte, so that an object moved by nudges that do not
// add up exactly comes back where it was.
//
// An object is matched by its offset, its tag and its texts (label, type
// and name), not by its number: the number only names it in the level
// being edited, and a level may hold piles of objects alike but for their
// labels. An object that the original has not at that offset with that tag
// and those texts, or whose room there has another length (where the room
// is restored: its label would move), cannot be restored.
#ifndef PLAXIT_EDITS_RESTORE_EDITS_H_
#define PLAXIT_EDITS_RESTORE_EDITS_H_

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "level/level_image.h"
#include "level/record_scan.h"
#include "platform/save/careful_save.h"
#include "records/record_fields.h"

namespace plaxit {

// Which fields a restore sets back: one bit a field of kRecordFields, in
// their order.
using FieldSet = std::uint8_t;
inline constexpr FieldSet kEveryField = (1u << std::size(kRecordFields)) - 1;
inline constexpr FieldSet fieldBit(std::size_t index) {
  return static_cast<FieldSet>(1u << index);
}

// An object to restore, as the command line names it: its number in the
// level being edited (N, or N:y,z), and the fields.
struct RestoreChoice {
  int number = 0;
  FieldSet fields = kEveryField;
};

// One object to set back: the bytes from its position to the end of its
// room text, as the original holds them, of which only those of `fields`
// are written.
struct RestoreEdit {
  int number = 0;            // the object's number in the level being edited
  std::int32_t offset = 0;   // of its tag, in both files
  RecordKind kind = RecordKind::kModel;
  std::string bytes;         // the six numbers, then the room text
  FieldSet fields = kEveryField;
};

// The first byte a restore writes, counted from the tag.
inline constexpr std::int64_t kRestoreFrom = kRecordPositionOffset;

// The runs of the level's bytes that `restore` writes.
std::vector<ByteSpan> restoredSpans(const RestoreEdit& restore);

// Reads from `original` the restore of each of `choices` (numbers of
// `records`, every object of the level as loaded, in walk order). Returns
// false and sets `*err` to the reason when one cannot be restored, naming
// the first such object and why, and every other one.
// REQUIRES: each number is one of `records`.
[[nodiscard]] bool restoresFrom(LevelImage& original, const std::vector<FoundRecord>& records,
                                const std::vector<RestoreChoice>& choices,
                                std::vector<RestoreEdit>* restores, std::string* err);

// Writes `restore` into `image`, the level it was read for. Returns false
// and sets `*err` when an earlier change of the same call wrote over the
// object's tag or changed its room's length.
[[nodiscard]] bool applyRestore(const RestoreEdit& restore, LevelImage& image, std::string* err);

}  // namespace plaxit

#endif  // PLAXIT_EDITS_RESTORE_EDITS_H_
