// Tests of object records (level/object_record.h).
#include "level/object_record.h"

#include <gtest/gtest.h>

#include "tests/support/level_fixture.h"

namespace plaxit {
namespace {

using testing::bytesOf;
using testing::floatBytes;
using testing::imageOf;
using testing::kHeader;
using testing::model;
using testing::RecordBytes;

// Each case asks recordAt() about one offset. The tag has to match byte for byte, case included,
// and start at exactly that offset: behind the four header bytes the same OBJE record is found at
// 4 but not at 5. Offsets outside the image give no record.
TEST(ObjectRecordTest, RecognisesTagsAtAnyOffset) {
  const std::string obje = RecordBytes().bytes();
  const std::string modl = model().bytes();
  static const struct {
    const char* label;
    std::string bytes;
    std::int32_t offset;
    std::optional<RecordKind> expected;
  } cases[] = {
      {"OBJE at an even offset", kHeader + obje, 4, RecordKind::kObject},
      {"OBJE at an odd offset", kHeader + "x" + obje, 5, RecordKind::kObject},
      {"MODL at an odd offset", kHeader + "abc" + modl, 7, RecordKind::kModel},
      {"one byte before the tag", kHeader + "x" + obje, 4, std::nullopt},
      {"one byte into the tag", kHeader + obje, 5, std::nullopt},
      {"tag in other case", kHeader + "Modl" + modl.substr(4), 4, std::nullopt},
      {"tag in lower case", kHeader + "obje" + obje.substr(4), 4, std::nullopt},
      {"MOD and a zero byte", kHeader + std::string("MOD\0", 4) + obje.substr(4), 4,
       std::nullopt},
      {"the header", kHeader + obje, 0, std::nullopt},
      {"negative offset", kHeader + obje, -1, std::nullopt},
      {"offset past the end", kHeader + obje, 1000, std::nullopt},
  };
  for (const auto& c : cases) {
    LevelImage image = imageOf(c.bytes);
    const std::optional<ObjectRecord> record = recordAt(image, c.offset);
    // This has to stop the test on a mismatch, because the block below reads the expected kind,
    // which must hold a value whenever a record was found.
    ASSERT_EQ(c.expected.has_value(), record.has_value()) << c.label;
    if (record) {
      EXPECT_EQ(*c.expected, record->kind()) << c.label;
      EXPECT_EQ(c.offset, record->offset()) << c.label;
    }
  }
}

TEST(ObjectRecordTest, RefusesRecordsThatDoNotFitInTheImage) {
  // A record needs its 32 fixed bytes and the zero bytes that end the room,
  // the label and, for MODL, the name: cutting any of them off makes it no
  // record. Everything before the last zero byte can be cut off anywhere.
  for (const RecordBytes& record : {RecordBytes(), model()}) {
    const std::string whole = kHeader + record.bytes();
    // The cuts run from the bare header, with no tag left, up to a record that lacks just its last
    // zero byte.
    for (std::size_t cut = 4; cut < whole.size(); ++cut) {
      LevelImage image = imageOf(whole.substr(0, cut));
      EXPECT_FALSE(recordAt(image, 4)) << record.tag << " cut to " << cut;
    }
    // The uncut bytes must give a record, which shows that the refusals above come from the
    // missing bytes alone.
    LevelImage image = imageOf(whole);
    EXPECT_TRUE(recordAt(image, 4)) << record.tag;
  }
  // Texts that run to the end without a zero byte.
  RecordBytes no_label_end;
  std::string bytes = kHeader + no_label_end.bytes();
  bytes.pop_back();
  LevelImage image = imageOf(bytes);
  EXPECT_FALSE(recordAt(image, 4));
}

TEST(ObjectRecordTest, ObjectRecordIgnoresBytesBehindItsLabel) {
  // An OBJE record needs no name: the image may end right after the label.
  LevelImage image = imageOf(kHeader + RecordBytes().bytes());
  const auto record = recordAt(image, 4);
  ASSERT_TRUE(record);
  EXPECT_EQ("crate", record->label());
}

TEST(ObjectRecordTest, ReadsEveryField) {
  // The padding puts the record at 4 + 3 = 7, so its numbers lie at unaligned offsets. The tail
  // follows the name's zero byte directly, and a name read too far would pick it up.
  LevelImage image = imageOf(kHeader + "pad" + model().bytes() + "tail");
  const auto record = recordAt(image, 7);
  ASSERT_TRUE(record);
  EXPECT_EQ("MODL", record->tagText());
  EXPECT_EQ("jet", record->typeText());
  // A type of three letters leaves a zero in its four-byte field, so typeText() and typeField()
  // agree here. The next test but none of these values makes them differ.
  EXPECT_EQ("jet", record->typeField());
  EXPECT_EQ("hangar", record->room());
  EXPECT_EQ("spitfire", record->label());
  EXPECT_EQ("spit01", record->name());
  // Exact comparison works because each of these numbers has an exact binary form.
  EXPECT_EQ(1.5f, record->position(Axis::kX));
  EXPECT_EQ(-2.0f, record->position(Axis::kY));
  EXPECT_EQ(1000.0f, record->position(Axis::kZ));
  EXPECT_EQ(0.0f, record->rotation(Axis::kX));
  EXPECT_EQ(90.0f, record->rotation(Axis::kY));
  EXPECT_EQ(-0.25f, record->rotation(Axis::kZ));

  LevelImage objects = imageOf(kHeader + RecordBytes().bytes());
  const auto object = recordAt(objects, 4);
  ASSERT_TRUE(object);
  EXPECT_EQ("OBJE", object->tagText());
}

TEST(ObjectRecordTest, TypeTextWithoutZeroRunsIntoTheNumbers) {
  RecordBytes r;
  r.type = "LONG";
  // With the other numbers zero, nothing but the one set below can lengthen the type.
  r.numbers = {0, 0, 0, 0, 0, 0};
  // The bytes of 1e-45 are 01 00 00 00: the type runs on by one byte.
  r.numbers[0] = 1e-45f;
  LevelImage image = imageOf(kHeader + r.bytes());
  const auto record = recordAt(image, 4);
  ASSERT_TRUE(record);
  // The type fills bytes 4 to 7 with no zero, so reading goes on into the first number at byte 8,
  // takes its 01 and stops at the 00 in byte 9.
  EXPECT_EQ("LONG\x01", record->typeText());
  // The field itself is the four bytes, whatever the numbers hold.
  EXPECT_EQ("LONG", record->typeField());
}

TEST(ObjectRecordTest, SettersChangeExactlyTheirFourBytes) {
  const std::string before = kHeader + "z" + model().bytes();
  static const struct {
    bool position;
    Axis axis;
    std::size_t field_offset;
  } cases[] = {
      {true, Axis::kX, 8},   {true, Axis::kY, 12},  {true, Axis::kZ, 16},
      {false, Axis::kX, 20}, {false, Axis::kY, 24}, {false, Axis::kZ, 28},
  };
  for (const auto& c : cases) {
    // Each case starts from a fresh image; otherwise the bytes written by an earlier setter would
    // count as differences.
    LevelImage image = imageOf(before);
    auto record = recordAt(image, 5);
    ASSERT_TRUE(record);
    if (c.position)
      record->setPosition(c.axis, 10.5f);
    else
      record->setRotation(c.axis, 10.5f);
    std::string expected = before;
    // The record starts at 5, so for the x position, at field offset 8, bytes 13 to 16 are
    // replaced. Comparing the whole image also catches a write that spills into a neighbouring
    // field.
    expected.replace(5 + c.field_offset, 4, floatBytes(10.5f));
    EXPECT_EQ(expected, bytesOf(image)) << c.field_offset;
    EXPECT_EQ(10.5f, c.position ? record->position(c.axis) : record->rotation(c.axis));
  }
}

TEST(ObjectRecordTest, StoresAnyValueUnchanged) {
  LevelImage image = imageOf(kHeader + RecordBytes().bytes());
  auto record = recordAt(image, 4);
  ASSERT_TRUE(record);
  for (float value : {0.0f, -0.0f, 1e-45f, 3.4e38f, -1e30f,
                      std::numeric_limits<float>::infinity()}) {
    record->setRotation(Axis::kY, value);
    // Bytes are compared, not floats, since -0.0f equals 0.0f and a lost sign would go unnoticed.
    // The y rotation is at byte 24 of the record, which itself starts at 4.
    EXPECT_EQ(floatBytes(value), bytesOf(image).substr(4 + 24, 4)) << value;
  }
}

TEST(ObjectRecordTest, MoveToGableGardenKeepsTheRestOfTheRecord) {
  RecordBytes r = model();
  r.room = "eleven_room";  // 11 bytes, like "gablegarden"
  const std::string before = kHeader + r.bytes();
  LevelImage image = imageOf(before);
  auto record = recordAt(image, 4);
  ASSERT_TRUE(record);
  ASSERT_TRUE(record->offersGableGarden());
  // The new room is written over the old one in place. Both have 11 bytes, so the zero byte behind
  // the room, the label and the name keep their offsets.
  record->moveToGableGarden();
  // The record obtained before the move is read again, so it must see the new bytes and not texts
  // kept from earlier.
  EXPECT_EQ("gablegarden", record->room());
  EXPECT_TRUE(record->offersGableGarden());
  std::string expected = before;
  expected.replace(4 + 32, 11, "gablegarden");
  EXPECT_EQ(expected, bytesOf(image));
  EXPECT_EQ("spitfire", record->label());
  EXPECT_EQ("spit01", record->name());
  EXPECT_EQ(1000.0f, record->position(Axis::kZ));
}

TEST(ObjectRecordTest, GableGardenOnlyForElevenByteRooms) {
  // The lengths are 0, 10, 12 and 6 bytes: one short of eleven and one over it are both refused,
  // even where the text is nearly the same.
  for (const std::string room : {"", "gablegarde", "gablegarden!", "hangar"}) {
    RecordBytes r;
    r.room = room;
    const std::string before = kHeader + r.bytes();
    LevelImage image = imageOf(before);
    auto record = recordAt(image, 4);
    ASSERT_TRUE(record) << room;
    EXPECT_FALSE(record->offersGableGarden()) << room;
    // Calling this when the move is not offered must leave the image as it was; a longer or
    // shorter room would shift or overwrite the texts behind it.
    record->moveToGableGarden();
    EXPECT_EQ(before, bytesOf(image)) << room;
  }
}

TEST(ObjectRecordTest, HandlesTextsLongerThanSixteenBitOffsets) {
  RecordBytes r = model();
  // The label starts at 32 + 40000 + 1 = 40033 in the record, beyond a signed 16-bit offset, and
  // the name at 40033 + 30000 + 1 = 70034, beyond an unsigned one.
  r.room = std::string(40000, 'r');
  r.label = std::string(30000, 'l');
  LevelImage image = imageOf(kHeader + r.bytes());
  auto record = recordAt(image, 4);
  ASSERT_TRUE(record);
  EXPECT_EQ(r.room, record->room());
  EXPECT_EQ(r.label, record->label());
  EXPECT_EQ("spit01", record->name());
}

}  // namespace
}  // namespace plaxit
