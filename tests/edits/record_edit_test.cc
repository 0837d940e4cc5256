// Tests of one change of one record, and how it applies
// (edits/record_edit.h).
#include "edits/record_edit.h"

#include <bit>
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "tests/support/level_fixture.h"

namespace plaxit {
namespace {

using testing::imageOf;
using testing::kHeader;
using testing::RecordBytes;

TEST(RecordEditTest, ReadsTheThreeFormsOfAnEdit) {
  static const struct {
    const char* text;
    const char* field;
    RecordEdit::Kind kind;
    double value;
  } cases[] = {
      {"x=12", "x", RecordEdit::kSet, 12},
      {"rz=-0.5", "rz", RecordEdit::kSet, -0.5},
      {"y+=5", "y", RecordEdit::kAdd, 5},
      {"y-=2.5e1", "y", RecordEdit::kSubtract, 25},
      {"ry+=-1", "ry", RecordEdit::kAdd, -1},
      {"room=gablegarden", "room", RecordEdit::kSet, 0},
  };
  for (const auto& c : cases) {
    RecordEdit edit;
    std::string err;
    ASSERT_TRUE(parseEdit(c.text, &edit, &err)) << c.text << ": " << err;
    EXPECT_EQ(c.field, edit.field->name) << c.text;
    EXPECT_EQ(c.kind, edit.kind) << c.text;
    EXPECT_EQ(c.value, edit.kind == RecordEdit::kSet ? double{edit.value} : edit.amount)
        << c.text;
  }
}

TEST(RecordEditTest, RefusesWhatIsNoEdit) {
  static const struct {
    const char* text;
    const char* reason;
  } cases[] = {
      {"w=1", "unknown field 'w' (x, y, z, rx, ry, rz or room)"},
      {"y*=2", "unknown field 'y*' (x, y, z, rx, ry, rz or room)"},
      {"+=2", "unknown field '' (x, y, z, rx, ry, rz or room)"},
      {"y=1,5", "use a full stop as the decimal mark, as in 1.5"},
      {"y+=1,5", "use a full stop as the decimal mark, as in 1.5"},
      {"y=", "it is not a number"},
      {"y= 1", "it is not a number"},
      {"y=1 ", "it is not a number"},
      {"y=0x10", "it is not a number"},
      {"y=inf", "it is not a number"},
      {"y=1e39", "the number is too large for a float"},
      {"y+=1e400", "the number is too large"},
      {"room=hangar", "the only room that can be set is gablegarden"},
      {"room+=gablegarden", "the only room that can be set is gablegarden"},
  };
  for (const auto& c : cases) {
    RecordEdit edit;
    std::string err;
    EXPECT_FALSE(parseEdit(c.text, &edit, &err)) << c.text;
    EXPECT_EQ(c.reason, err) << c.text;
  }
}

// The stored float, widened to a double, plus the amount, rounded once.
float nudged(float stored, const char* edit_text) {
  RecordBytes bytes;
  bytes.numbers = {stored, 0, 0, 0, 0, 0};
  LevelImage image = imageOf(kHeader + bytes.bytes());
  ObjectRecord record(&image, 4, RecordKind::kObject);
  RecordEdit edit;
  std::string err;
  EXPECT_TRUE(parseEdit(edit_text, &edit, &err)) << err;
  EXPECT_TRUE(applyEdit(edit, record, &err)) << edit_text << ": " << err;
  return record.position(Axis::kX);
}

TEST(RecordEditTest, NudgesRoundOnceToTheNearestFloat) {
  EXPECT_EQ(15.5f, nudged(10.5f, "x+=5"));
  EXPECT_EQ(5.5f, nudged(10.5f, "x-=5"));
  // 0.1 as a double added to the float 0.1 is not the float sum 0.1f + 0.1f
  // taken as floats; the double sum rounded once is.
  EXPECT_EQ(static_cast<float>(double{0.1f} + 0.1), nudged(0.1f, "x+=0.1"));
  // A sum that lands between two floats goes to the nearer one.
  EXPECT_EQ(16777216.0f, nudged(16777216.0f, "x+=0.9"));
  EXPECT_EQ(16777218.0f, nudged(16777216.0f, "x+=1.1"));
  // Exactly half way: ties to even.
  EXPECT_EQ(16777216.0f, nudged(16777216.0f, "x+=1"));
  EXPECT_EQ(16777220.0f, nudged(16777218.0f, "x+=1"));
  // Just below half a step above the largest float still rounds to it.
  const float largest = std::numeric_limits<float>::max();
  EXPECT_EQ(largest, nudged(largest, "x+=1e31"));
}

TEST(RecordEditTest, NudgesThatCannotApply) {
  const float largest = std::numeric_limits<float>::max();
  static const struct {
    float stored;
    const char* edit;
    const char* reason;
  } cases[] = {
      {largest, "x+=1e38", "the result for object 0 is too large for a float"},
      {-largest, "x-=2.1e31", "the result for object 0 is too large for a float"},
      {std::numeric_limits<float>::quiet_NaN(), "x+=1", "object 0's x is nan, which cannot be added to"},
      {std::numeric_limits<float>::infinity(), "x-=1", "object 0's x is inf, which cannot be added to"},
  };
  for (const auto& c : cases) {
    RecordBytes bytes;
    bytes.numbers = {c.stored, 0, 0, 0, 0, 0};
    const std::string level = kHeader + bytes.bytes();
    LevelImage image = imageOf(level);
    ObjectRecord record(&image, 4, RecordKind::kObject);
    RecordEdit edit;
    std::string err;
    ASSERT_TRUE(parseEdit(c.edit, &edit, &err)) << err;
    EXPECT_FALSE(applyEdit(edit, record, &err)) << c.edit;
    EXPECT_EQ(c.reason, err) << c.edit;
    EXPECT_EQ(level, testing::bytesOf(image)) << c.edit;
  }
}

TEST(RecordEditTest, AnEditThatEarlierEditsUndermined) {
  // Record 2's tag stands in record 1's room: setting record 2's x writes
  // zero bytes into that room, which then has no 11 letters.
  RecordBytes outer;
  outer.room = "OBJEroom_8b";  // 11 letters
  LevelImage image = imageOf(kHeader + outer.bytes() + std::string(40, '\0'));
  ObjectRecord first(&image, 4, RecordKind::kObject);
  ObjectRecord inner(&image, 4 + 32, RecordKind::kObject);
  RecordEdit set_x, garden;
  std::string err;
  ASSERT_TRUE(parseEdit("x=0", &set_x, &err));
  ASSERT_TRUE(parseEdit("room=gablegarden", &garden, &err));
  garden.number = 1;
  ASSERT_TRUE(first.offersGableGarden());
  ASSERT_TRUE(applyEdit(set_x, inner, &err)) << err;
  EXPECT_FALSE(applyEdit(garden, first, &err));
  EXPECT_EQ("object 1's room no longer has 11 letters after the earlier changes of this call, "
            "so it cannot become gablegarden",
            err);
}

}  // namespace
}  // namespace plaxit
