// Tests of the records of a level image in the order plaxit's review walk shows
// them (level/record_scan.h).
#include "level/record_scan.h"

#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "level/little_endian.h"
#include "tests/support/level_fixture.h"

namespace plaxit {
namespace {

using testing::imageOf;
using testing::kHeader;
using testing::model;
using testing::RecordBytes;

struct Scanned {
  std::int32_t offset;
  int number;
  int inside;
  bool operator==(const Scanned&) const = default;
};

std::vector<Scanned> scanAll(LevelImage& image) {
  std::vector<Scanned> found;
  RecordScan scan(image);
  while (auto record = scan.next())
    found.push_back({record->record.offset(), record->number, record->inside});
  return found;
}

// The scan must find exactly what asking recordAt() at each offset finds,
// with the texts that reading each record anew finds.
void expectScanMatchesEveryOffset(const std::string& bytes, const char* label) {
  LevelImage image = imageOf(bytes);
  std::vector<std::int32_t> expected;
  for (std::int32_t at = 0; at < image.length; ++at)
    if (recordAt(image, at)) expected.push_back(at);
  std::vector<std::int32_t> found;
  RecordScan scan(image);
  while (const auto record = scan.next()) {
    found.push_back(record->record.offset());
    const RecordTexts anew = record->record.texts();
    const RecordTexts& scanned = record->texts;
    const auto where = [&](const char* text) {
      return std::string(label) + ", " + text + " at " + std::to_string(record->record.offset());
    };
    // The same bytes of the image, not merely equal ones.
    EXPECT_EQ(anew.type.data(), scanned.type.data()) << where("type");
    EXPECT_EQ(anew.type.size(), scanned.type.size()) << where("type");
    EXPECT_EQ(anew.room.data(), scanned.room.data()) << where("room");
    EXPECT_EQ(anew.room.size(), scanned.room.size()) << where("room");
    EXPECT_EQ(anew.label.data(), scanned.label.data()) << where("label");
    EXPECT_EQ(anew.label.size(), scanned.label.size()) << where("label");
    EXPECT_EQ(anew.name, scanned.name) << where("name");
    if (record->record.kind() == RecordKind::kModel) {
      EXPECT_EQ(anew.name.data(), scanned.name.data()) << where("name");
    }
  }
  EXPECT_EQ(expected, found) << label;
}

TEST(RecordScanTest, FindsWhatEveryOffsetFinds) {
  RecordBytes inner;
  inner.label = "has MODL inside";
  std::string overlapping = kHeader + inner.bytes() + "pad" + model().bytes();

  std::string repeated = kHeader;
  for (int i = 0; i < 500; ++i) repeated += "OBJE";

  // Random bytes over a small alphabet, so tags and zero bytes are common.
  std::mt19937 random(7);
  std::string noisy = kHeader;
  const char alphabet[] = {'M', 'O', 'D', 'L', 'B', 'J', 'E', '\0', 'x'};
  for (int i = 0; i < 20000; ++i) noisy += alphabet[random() % sizeof alphabet];

  // Long tag-free stretches, with records at block edges.
  std::string sparse = kHeader + std::string(123, 'a') + model().bytes() +
                       std::string(4096, 'b') + "M" + RecordBytes().bytes() +
                       std::string(61, 'c') + "OBJ";

  // Tags whose rooms end at one zero byte and whose labels run on to a far
  // one: each finder must answer from what it read for the tag before.
  std::string shared_ends = kHeader;
  for (int i = 0; i < 300; ++i) shared_ends += "OBJE";
  shared_ends += std::string(1, '\0') + std::string(3000, 'l') + '\0';

  // Types that end in the fixed bytes, in the numbers, and at the room's
  // zero byte; texts that end at the image's last byte.
  RecordBytes short_type;
  short_type.type = "ab";
  RecordBytes long_type;
  long_type.type = "abcd";  // no zero byte in bytes 4 to 7
  const std::string type_ends = kHeader + short_type.bytes() + long_type.bytes() +
                                "MODL" + std::string(28, 't') + "room" + '\0' + "lab" +
                                '\0' + '\0';

  expectScanMatchesEveryOffset(overlapping, "overlapping");
  expectScanMatchesEveryOffset(type_ends, "type ends");
  expectScanMatchesEveryOffset(repeated, "OBJE repeated");
  expectScanMatchesEveryOffset(noisy, "noisy");
  expectScanMatchesEveryOffset(sparse, "sparse");
  expectScanMatchesEveryOffset(shared_ends, "shared text ends");
  expectScanMatchesEveryOffset("", "empty");
  expectScanMatchesEveryOffset("OBJE", "tag alone");
}

TEST(RecordScanTest, NumbersRecordsAndNamesTheRecordThatHoldsOne) {
  RecordBytes outer;
  // A second record starts inside the label; its room and label are what
  // follows, up to the zero bytes behind.
  outer.label = "xMODLjetABCDEFGHIJKLMNOPQRSTUVW";
  const std::string first = outer.bytes() + "room" + std::string(3, '\0');
  LevelImage image = imageOf(kHeader + first + model().bytes());
  const auto inner_at = static_cast<std::int32_t>(4 + 32 + outer.room.size() + 1 + 1);
  const auto last_at = static_cast<std::int32_t>(4 + first.size());
  EXPECT_EQ((std::vector<Scanned>{{4, 1, 0}, {inner_at, 2, 1}, {last_at, 3, 0}}),
            scanAll(image));
}

TEST(RecordScanTest, TheFirstHolderIsNamedEvenWhenItEndsBeforeALaterOne) {
  // #1 holds #2, whose name runs far past #1's end and holds #3.
  RecordBytes holder;
  holder.label = "..MODL";
  std::string bytes = kHeader + holder.bytes();  // #2's fixed part runs on
  bytes += std::string(40, 'f') + '\0' + "l" + '\0' + "nameOBJE";
  bytes += std::string(40, 'g') + '\0' + '\0' + '\0';
  LevelImage image = imageOf(bytes);
  const std::vector<Scanned> found = scanAll(image);
  ASSERT_EQ(3u, found.size());
  EXPECT_EQ(1, found[1].inside);
  EXPECT_EQ(2, found[2].inside);
}

TEST(RecordScanTest, SeesAnEditThatWritesATag) {
  // Setting a number can write a new tag: 3236.14 is stored as "OBJE".
  const unsigned char obje[4] = {'O', 'B', 'J', 'E'};
  RecordBytes r;
  r.numbers = {0, 0, 0, 0, 0, 0};
  r.room = "";
  r.label = "";
  // Followed by zero bytes enough for a record behind the new tag.
  LevelImage image = imageOf(kHeader + r.bytes() + std::string(40, '\0'));
  {
    LevelImage untouched = imageOf(kHeader + r.bytes() + std::string(40, '\0'));
    EXPECT_EQ(1u, scanAll(untouched).size());
  }
  RecordScan scan(image);
  auto first = scan.next();
  ASSERT_TRUE(first);
  first->record.setRotation(Axis::kZ, decodeFloat32(obje));
  const auto fresh = scan.next();
  ASSERT_TRUE(fresh);
  EXPECT_EQ(first->record.offset() + 28, fresh->record.offset());
  EXPECT_EQ(1, fresh->inside);
  EXPECT_FALSE(scan.next());
}

}  // namespace
}  // namespace plaxit
