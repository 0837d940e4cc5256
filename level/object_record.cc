// Object records: the one piece of the level format that plaxit edits;
// more in object_record.h.
#include "level/object_record.h"

#include <cstring>

#include "level/little_endian.h"

namespace plaxit {

namespace {

// Recognises records by their tag, reads their fields and edits them in place. recordAt() is the
// gate: it returns an ObjectRecord only once the fixed part and the closing zero bytes are found,
// and the methods then work from the image pointer, the offset and the kind. The room sits at a
// fixed distance from the tag, but label and name are found by stepping over the texts before
// them. Edits go straight into the shared bytes, so overlapping records show them too.
constexpr std::int64_t kTagSize = 4;
constexpr std::int64_t kTypeOffset = 4;
constexpr std::int64_t kPositionOffset = kRecordPositionOffset;
constexpr std::int64_t kRotationOffset = kRecordRotationOffset;
constexpr std::int64_t kNumberSize = kRecordNumberSize;
constexpr std::int64_t kRoomOffset = kRecordRoomOffset;  // also the size of the fixed part

std::int64_t axisOffset(std::int64_t first, Axis axis) {
  // Counts on the enumerators being 0, 1 and 2: position z lies at 8 + 4 * 2 = 16, just before
  // rotation x at 20.
  return first + kNumberSize * static_cast<std::int64_t>(axis);
}

// The bytes of `image` from `start` up to `end`, as a text.
std::string_view textBetween(const LevelImage& image, std::int64_t start, std::int64_t end) {
  const unsigned char* bytes = bytesAt(image, start, end - start);
  return bytes == nullptr ? std::string_view()
                          : std::string_view(reinterpret_cast<const char*>(bytes),
                                             static_cast<std::size_t>(end - start));
}

std::optional<RecordKind> tagAt(const unsigned char* bytes) {
  if (std::memcmp(bytes, kModelTag.data(), kTagSize) == 0) return RecordKind::kModel;
  if (std::memcmp(bytes, kObjectTag.data(), kTagSize) == 0) return RecordKind::kObject;
  return std::nullopt;
}

}  // namespace

std::string_view ObjectRecord::tagText() const {
  // Taken from the kind, not from the image, so it stays the same after the tag has been
  // overwritten.
  return kind_ == RecordKind::kModel ? kModelTag : kObjectTag;
}

bool ObjectRecord::stillTagged() const {
  const unsigned char* tag = bytesAt(*image_, offset_, kTagSize);
  return tag != nullptr && tagAt(tag) == kind_;
}

std::string_view ObjectRecord::fixedBytes() const {
  const unsigned char* bytes = bytesAt(*image_, offset_, kRoomOffset);
  return bytes == nullptr ? std::string_view()
                          : std::string_view(reinterpret_cast<const char*>(bytes),
                                             static_cast<std::size_t>(kRoomOffset));
}

std::string_view ObjectRecord::textAt(std::int64_t field_offset) const {
  const std::int64_t start = offset_ + field_offset;
  const std::int64_t rest = image_->length - start;
  const unsigned char* bytes = bytesAt(*image_, start, rest);
  if (bytes == nullptr) return std::string_view();
  // A record only exists when its texts end inside the image; the end of the
  // image stands in for a zero byte all the same.
  const std::int64_t zero = TextEndFinder(*image_).zeroAtOrAfter(start);
  const std::int64_t size = zero < 0 ? rest : zero - start;
  return std::string_view(reinterpret_cast<const char*>(bytes),
                          static_cast<std::size_t>(size));
}

std::int64_t ObjectRecord::labelOffset() const {
  // The 1 steps over the room's zero byte: a room "dock" puts the label at 32 + 4 + 1 = 37.
  return kRoomOffset + static_cast<std::int64_t>(room().size()) + 1;
}

std::string_view ObjectRecord::typeText() const { return textAt(kTypeOffset); }

std::string_view ObjectRecord::typeField() const {
  const std::string_view field =
      fixedBytes().substr(static_cast<std::size_t>(kTypeOffset),
                          static_cast<std::size_t>(kPositionOffset - kTypeOffset));
  return field.substr(0, field.find('\0'));
}

std::string_view ObjectRecord::room() const { return textAt(kRoomOffset); }

std::string_view ObjectRecord::label() const { return textAt(labelOffset()); }

std::string_view ObjectRecord::name() const {
  return textAt(labelOffset() + static_cast<std::int64_t>(label().size()) + 1);
}

RecordTexts ObjectRecord::texts() const {
  RecordTexts texts{typeText(), room(), label(), std::string_view()};
  // The bytes behind the label of an "OBJE" record are not part of it, so no name may be read
  // there.
  if (kind_ == RecordKind::kModel) texts.name = name();
  return texts;
}

float ObjectRecord::numberAt(std::int64_t field_offset) const {
  const unsigned char* bytes =
      bytesAt(*image_, offset_ + field_offset, kNumberSize);
  return bytes == nullptr ? 0.0f : decodeFloat32(bytes);
}

void ObjectRecord::setNumberAt(std::int64_t field_offset, float value) {
  unsigned char* bytes = bytesAt(*image_, offset_ + field_offset, kNumberSize);
  if (bytes != nullptr) encodeFloat32(value, bytes);
}

float ObjectRecord::position(Axis axis) const {
  return numberAt(axisOffset(kPositionOffset, axis));
}

float ObjectRecord::rotation(Axis axis) const {
  return numberAt(axisOffset(kRotationOffset, axis));
}

void ObjectRecord::setPosition(Axis axis, float value) {
  setNumberAt(axisOffset(kPositionOffset, axis), value);
}

void ObjectRecord::setRotation(Axis axis, float value) {
  setNumberAt(axisOffset(kRotationOffset, axis), value);
}

bool ObjectRecord::offersGableGarden() const {
  const auto size = static_cast<std::int64_t>(kGableGarden.size());
  // Asks for twelve bytes: eleven of text and the one that must be its zero byte. A five-letter
  // room fails because memchr() finds its zero at index 5, a longer room because index 11 is not
  // zero.
  const unsigned char* room = bytesAt(*image_, offset_ + kRoomOffset, size + 1);
  return room != nullptr && room[size] == 0 &&
         std::memchr(room, 0, kGableGarden.size()) == nullptr;
}

void ObjectRecord::moveToGableGarden() {
  if (!offersGableGarden()) return;
  // The room's zero byte stays where it is, so the label and name do too.
  unsigned char* room =
      bytesAt(*image_, offset_ + kRoomOffset,
              static_cast<std::int64_t>(kGableGarden.size()));
  if (room != nullptr)
    std::memcpy(room, kGableGarden.data(), kGableGarden.size());
}

std::optional<ObjectRecord> recordAt(LevelImage& image, std::int32_t offset,
                                     TextEndFinder& room, TextEndFinder& label,
                                     TextEndFinder& name, RecordTexts* texts,
                                     std::int64_t* end) {
  const unsigned char* tag = bytesAt(image, offset, kTagSize);
  if (tag == nullptr) return std::nullopt;
  const std::optional<RecordKind> kind = tagAt(tag);
  // With a tag at 10 in an image of 40 bytes, the fixed part would end at 42, so there is no
  // record.
  if (!kind || bytesAt(image, offset, kRoomOffset) == nullptr)
    return std::nullopt;
  // Room, label and name each have a finder because each start only moves forward as `offset`
  // grows, whereas one shared finder would be sent back from a name to the next room. For offset
  // 100 and room "dock" the zero byte is at 132 + 4 = 136, and the label starts at 137.
  const std::int64_t room_end = room.zeroAtOrAfter(offset + kRoomOffset);
  if (room_end < 0) return std::nullopt;
  const std::int64_t label_end = label.zeroAtOrAfter(room_end + 1);
  if (label_end < 0) return std::nullopt;
  // This stands for "OBJE", which ends with the label's zero byte. `*texts` and `*end` are written
  // only when no further check can fail, so a refused offset leaves them as they were.
  std::int64_t name_end = label_end;
  if (*kind == RecordKind::kModel) {
    name_end = name.zeroAtOrAfter(label_end + 1);
    if (name_end < 0) return std::nullopt;
    texts->name = textBetween(image, label_end + 1, name_end);
  } else {
    texts->name = std::string_view();
  }
  const unsigned char* fixed = tag + kTypeOffset;
  const void* type_zero =
      std::memchr(fixed, 0, static_cast<std::size_t>(kRoomOffset - kTypeOffset));
  // With no zero in bytes 4 to 31, the next one is the room's, already found. For offset 100 and
  // type "abc" the zero is at index 3, which gives 100 + 4 + 3 = 107.
  const std::int64_t type_end =
      type_zero == nullptr ? room_end
                           : offset + kTypeOffset +
                                 (static_cast<const unsigned char*>(type_zero) - fixed);
  texts->type = textBetween(image, offset + kTypeOffset, type_end);
  texts->room = textBetween(image, offset + kRoomOffset, room_end);
  texts->label = textBetween(image, room_end + 1, label_end);
  *end = name_end + 1;
  return ObjectRecord(&image, offset, *kind);
}

std::optional<ObjectRecord> recordAt(LevelImage& image, std::int32_t offset) {
  // Finders made anew carry no position over from earlier calls, so this overload can be asked for
  // offsets in any order.
  TextEndFinder room(image), label(image), name(image);
  RecordTexts texts;
  std::int64_t end = 0;
  return recordAt(image, offset, room, label, name, &texts, &end);
}

}  // namespace plaxit
