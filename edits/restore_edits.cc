// Objects set back to their values in an original copy of the level;
// more in restore_edits.h.
#include "edits/restore_edits.h"

#include <algorithm>
#include <optional>

#include "text/quoted_text.h"

namespace plaxit {

namespace {

std::string objectName(int number) { return "object " + std::to_string(number); }

// The bytes that a restore of `record` writes, as they stand now.
std::string_view restoredBytes(const ObjectRecord& record) {
  // The fixed bytes are counted from the tag, so skipping kRestoreFrom of them leaves the six
  // numbers, and adding the room's size extends the view over the text that follows.
  const std::string_view fixed = record.fixedBytes();
  const std::string_view room = record.room();
  // The room follows the fixed bytes, so the two views are one run.
  return std::string_view(fixed.data() + kRestoreFrom,
                          fixed.size() - static_cast<std::size_t>(kRestoreFrom) + room.size());
}

// Relies on the room being the last entry of kRecordFields, while restoredSpans() finds it by its
// kind; a field added after it would make this test the wrong bit.
bool restoresRoom(FieldSet fields) {
  return (fields & fieldBit(std::size(kRecordFields) - 1)) != 0;
}

// Why `before`, the original's record at the offset of `record`, is
// another object, or an empty text when it is the same: its tag, type,
// label and name are those of `record`.
// REQUIRES: `before` has the tag of `record`.
std::string otherObject(const ObjectRecord& record, const ObjectRecord& before) {
  // The first text that differs becomes the reason, so an object with another label and another
  // type is reported by its label alone.
  if (before.label() != record.label())
    return "its label there is " + inQuotes(before.label());
  if (before.typeField() != record.typeField())
    return "its type there is " + inQuotes(before.typeField());
  // Only a kModel record has its name compared; for other kinds, label and type decide.
  if (record.kind() == RecordKind::kModel && before.name() != record.name())
    return "its name there is " + inQuotes(before.name());
  return std::string();
}

// "2", "2 and 5", "2, 3, 4 and 5"; past ten numbers, "... and 790 more".
std::string numbersText(const std::vector<int>& numbers) {
  constexpr std::size_t kShown = 10;
  std::string text;
  const std::size_t shown = std::min(numbers.size(), kShown);
  for (std::size_t i = 0; i < shown; ++i) {
    // " and " goes before the last number only when none are left out. With 12 numbers the ten
    // shown are joined by commas, and the ending becomes " and 2 more".
    if (i > 0) text += i + 1 == shown && shown == numbers.size() ? " and " : ", ";
    text += std::to_string(numbers[i]);
  }
  if (shown < numbers.size()) text += " and " + std::to_string(numbers.size() - shown) + " more";
  return text;
}

}  // namespace

// Offsets are counted from the start of the level, not from the tag, and the spans come in the
// order of kRecordFields. Fields that were not chosen get no span, so their bytes keep whatever
// earlier edits left there.
std::vector<ByteSpan> restoredSpans(const RestoreEdit& restore) {
  std::vector<ByteSpan> spans;
  const std::int64_t tag = restore.offset;
  for (std::size_t i = 0; i < std::size(kRecordFields); ++i) {
    if ((restore.fields & fieldBit(i)) == 0) continue;
    const RecordField& field = kRecordFields[i];
    if (field.kind == FieldKind::kRoom) {
      // The room's length is what remains of the saved bytes after the six numbers: 35 bytes less
      // 24 leaves a room of 11 letters. This needs the untrimmed bytes that restoresFrom() keeps
      // when the room is chosen.
      spans.push_back({tag + kRecordRoomOffset,
                       static_cast<std::int64_t>(restore.bytes.size()) -
                           (kRecordRoomOffset - kRestoreFrom)});
    } else {
      const FieldBytes at = fieldBytes(field);
      spans.push_back({tag + at.offset, at.size});
    }
  }
  return spans;
}

bool restoresFrom(LevelImage& original, const std::vector<FoundRecord>& records,
                  const std::vector<RestoreChoice>& choices, std::vector<RestoreEdit>* restores,
                  std::string* err) {
  std::string first;
  std::vector<int> refused;
  for (const RestoreChoice& choice : choices) {
    // Numbers count from 1 and the vector from 0; the index is not checked here, hence the
    // header's precondition.
    const ObjectRecord& record = records[static_cast<std::size_t>(choice.number - 1)].record;
    const std::optional<ObjectRecord> before = recordAt(original, record.offset());
    std::string why, other;
    // Must come before otherObject(), which needs a record that exists and has the same tag.
    if (!before || before->kind() != record.kind()) {
      why = objectName(choice.number) + " (" + std::string(record.tagText()) + " at offset " +
            std::to_string(record.offset()) + ") is not in the original at that offset";
    } else if (other = otherObject(record, *before); !other.empty()) {
      why = objectName(choice.number) + " (" + std::string(record.tagText()) + " " +
            inQuotes(record.label()) + " at offset " + std::to_string(record.offset()) +
            ") is another object in the original: " + other +
            ", and only the same object (tag, label, type and name) is restored";
    } else if (restoresRoom(choice.fields) && before->room().size() != record.room().size()) {
      why = objectName(choice.number) + "'s room has " + std::to_string(record.room().size()) +
            " letters, in the original " + std::to_string(before->room().size()) +
            ": only a room of the same length can be restored";
    }
    // Restores are appended even after another choice has been refused, so on a false return the
    // list may be partly filled.
    if (why.empty()) {
      restores->push_back({choice.number, record.offset(), record.kind(),
                           std::string(restoredBytes(*before)), choice.fields});
      // Numbers alone: the room's length may differ.
      if (!restoresRoom(choice.fields))
        restores->back().bytes.resize(
            static_cast<std::size_t>(kRecordRoomOffset - kRestoreFrom));
    } else if (first.empty()) {
      // Only the first refusal keeps its full reason; later ones are kept as numbers. If 3, 5 and
      // 9 fail, the message explains 3 and ends "; objects 5 and 9 cannot be restored either".
      first = why;
    } else {
      refused.push_back(choice.number);
    }
  }
  if (first.empty()) return true;
  *err = first;
  if (!refused.empty())
    *err += std::string(refused.size() == 1 ? "; object " : "; objects ") +
            numbersText(refused) + " cannot be restored either";
  return false;
}

bool applyRestore(const RestoreEdit& restore, LevelImage& image, std::string* err) {
  const std::string which = objectName(restore.number);
  // The record is read again from the image, since edits applied after restoresFrom() may have
  // changed it. Both checks come before the first write, so a refused restore changes nothing.
  const std::optional<ObjectRecord> record = recordAt(image, restore.offset);
  if (!record || record->kind() != restore.kind) {
    *err = which + " is no object any more: an earlier change of this call wrote over its tag";
    return false;
  }
  // The numbers take a fixed size, so a difference here can only be the room's. Without the room
  // the saved bytes were cut to the numbers and would not compare.
  if (restoresRoom(restore.fields) && restoredBytes(*record).size() != restore.bytes.size()) {
    *err = which + "'s room changed its length with the earlier changes of this call";
    return false;
  }
  for (const ByteSpan& span : restoredSpans(restore)) {
    unsigned char* bytes = bytesAt(image, span.offset, span.size);
    // Turns a level offset into an index in the saved bytes, which begin kRestoreFrom after the
    // tag: the first number is at 0, the next at 4 and the room at 24.
    const auto from = static_cast<std::size_t>(span.offset - restore.offset - kRestoreFrom);
    std::copy_n(restore.bytes.begin() + static_cast<std::ptrdiff_t>(from),
                static_cast<std::size_t>(span.size), bytes);
  }
  return true;
}

}  // namespace plaxit
