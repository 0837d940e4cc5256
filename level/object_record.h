// Object records: the one piece of the level format that plaxit edits.
//
// A record is wherever the four bytes "MODL" or "OBJE" stand, at any offset;
// nothing else of the file's structure is consulted, so records can stand
// inside texts or numbers of other records and can overlap. Behind the tag:
//
//   offset  size  field
//   0       4     tag, "MODL" or "OBJE"
//   4       ...   type text, up to its zero byte (it may run on into the
//                 numbers when bytes 4 to 7 hold no zero byte)
//   8       4*3   position x, y, z   (float32, little-endian)
//   20      4*3   rotation x, y, z   (float32, little-endian)
//   32      r+1   room text and its zero byte
//   33+r    l+1   label text and its zero byte
//   34+r+l  ...   name text and its zero byte, "MODL" records only
//
// A tag is only taken as a record when all of this lies inside the image:
// the 32 bytes from the tag and the zero bytes that end the room, the label
// and, for "MODL", the name. So every field read and written here lies
// inside the image.
#ifndef PLAXIT_LEVEL_OBJECT_RECORD_H_
#define PLAXIT_LEVEL_OBJECT_RECORD_H_

#include <cstdint>
#include <optional>
#include <string_view>

#include "level/level_image.h"
#include "level/text_end.h"

namespace plaxit {

enum class RecordKind { kModel, kObject };  // tagged "MODL", "OBJE"

inline constexpr std::string_view kModelTag = "MODL";
inline constexpr std::string_view kObjectTag = "OBJE";

enum class Axis { kX, kY, kZ };

// A record's texts as one reading found them, byte for byte up to their
// zero bytes: views into the image. The name of an "OBJE" record is empty.
struct RecordTexts {
  std::string_view type, room, label, name;
};

// Where the fixed fields lie, counted from the tag (see the table above).
inline constexpr std::int64_t kRecordPositionOffset = 8;
inline constexpr std::int64_t kRecordRotationOffset = 20;
inline constexpr std::int64_t kRecordNumberSize = 4;
// The room text starts behind the 32 fixed bytes.
inline constexpr std::int64_t kRecordRoomOffset = 32;

// The one room a record can be moved into. Its text overwrites the room
// text in place, so only a room of exactly its length can take it.
inline constexpr std::string_view kGableGarden = "gablegarden";

// A view of one record of a LevelImage. It owns nothing and is valid while
// its image lives. Texts are read anew at each call, so they always show the
// image as edited so far.
class ObjectRecord {
 public:
  // REQUIRES: a record of `kind` fits at `offset` of `*image` (see above);
  // recordAt() makes sure of it.
  ObjectRecord(LevelImage* image, std::int32_t offset, RecordKind kind)
      : image_(image), offset_(offset), kind_(kind) {}

  std::int32_t offset() const { return offset_; }
  RecordKind kind() const { return kind_; }
  // "MODL" or "OBJE".
  std::string_view tagText() const;
  // True while the record's tag still stands at its offset: an edit of an
  // overlapping record may have written over it.
  bool stillTagged() const;
  // The 32 bytes from the tag: tag, the type's first bytes and the six
  // numbers, as they stand.
  std::string_view fixedBytes() const;

  // The texts, byte for byte up to their zero byte, as views into the image.
  // typeText() is the type as plaxit's walk shows it: it runs on into the
  // numbers when bytes 4 to 7 hold no zero byte.
  std::string_view typeText() const;
  // The type field itself: bytes 4 to 7 up to the first zero byte among
  // them, so that it stays the same when the record's numbers change.
  std::string_view typeField() const;
  std::string_view room() const;
  std::string_view label() const;
  // REQUIRES: kind() == RecordKind::kModel.
  std::string_view name() const;
  // All four texts, read anew: each byte of them once.
  RecordTexts texts() const;

  float position(Axis axis) const;
  float rotation(Axis axis) const;
  // Store any value unchanged, as 4 little-endian bytes at the field's
  // offset; no other byte of the image changes.
  void setPosition(Axis axis, float value);
  void setRotation(Axis axis, float value);

  // True when the room text has the length of "gablegarden", so that it can
  // be overwritten in place without moving the label and the name. Reads
  // at most the 12 bytes that tell, however long the room is.
  bool offersGableGarden() const;
  // Writes "gablegarden" over the room text when offersGableGarden();
  // changes nothing otherwise.
  void moveToGableGarden();

 private:
  std::string_view textAt(std::int64_t field_offset) const;
  std::int64_t labelOffset() const;
  float numberAt(std::int64_t field_offset) const;
  void setNumberAt(std::int64_t field_offset, float value);

  LevelImage* image_;
  std::int32_t offset_;
  RecordKind kind_;
};

// Returns the record whose tag stands at `offset`, or nothing when the four
// bytes there are not exactly "MODL" or "OBJE" or the record does not fit in
// the image. Any offset may be asked.
std::optional<ObjectRecord> recordAt(LevelImage& image, std::int32_t offset);

// recordAt() for a search that asks offset after offset: the zero bytes that
// end the room, the label and the name are found by `room`, `label` and
// `name`, which read each byte once while the offsets grow. Sets `*texts`
// to the record's texts (the type's zero byte is the first among its fixed
// bytes or else the room's, so no finder of its own is needed) and `*end`
// to the offset just behind the record's last byte (the zero byte of its
// label, or of its name for "MODL").
// REQUIRES: the finders are built on `image`, and asked with growing offsets.
std::optional<ObjectRecord> recordAt(LevelImage& image, std::int32_t offset,
                                     TextEndFinder& room, TextEndFinder& label,
                                     TextEndFinder& name, RecordTexts* texts,
                                     std::int64_t* end);

}  // namespace plaxit

#endif  // PLAXIT_LEVEL_OBJECT_RECORD_H_
