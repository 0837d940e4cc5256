// The fingerprint of a record, computed alone and many at once over texts
// that overlap, and what it covers.
#include "records/fingerprints.h"

#include <numeric>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/level_fixture.h"

namespace plaxit {
namespace {

using testing::imageOf;
using testing::kHeader;

// Levels whose texts run on to shared zero bytes: "OBJE" repeated, and
// records whose rooms and labels are around the block size and its
// multiples, some of them with tags inside.
std::vector<std::string> levels() {
  std::vector<std::string> out;
  std::string repeated = kHeader;
  for (int i = 0; i < 700; ++i) repeated += "OBJE";
  out.push_back(repeated + std::string(4, '\0'));
  std::string sizes = kHeader;
  for (std::size_t size : {0u, 1u, 255u, 256u, 257u, 511u, 512u, 1000u}) {
    testing::RecordBytes record;
    record.room = std::string(size, 'r');
    record.label = std::string(size / 2, 'l') + (size > 300 ? "MODLxx" : "");
    sizes += record.bytes();
  }
  out.push_back(sizes + std::string(64, '\0'));
  return out;
}

TEST(FingerprintsTest, ABatchGivesEachRecordsOwnFingerprint) {
  for (const std::string& bytes : levels()) {
    LevelImage image = imageOf(bytes);
    const std::vector<FoundRecord> records = allRecords(image);
    ASSERT_GT(records.size(), 8u);
    std::vector<int> all(records.size());
    std::iota(all.begin(), all.end(), 1);
    // All of them, and every third one with some asked twice.
    std::vector<int> some;
    for (std::size_t i = 0; i < all.size(); i += 3) some.insert(some.end(), 2, all[i]);
    const FingerprintBatch every(records, all), third(records, some);
    for (const FoundRecord& found : records) {
      const std::string alone = recordFingerprint(found);
      EXPECT_EQ(alone, every.of(found)) << found.number;
      EXPECT_EQ(alone, third.of(found)) << found.number;
      EXPECT_EQ(13u, alone.size());
    }
  }
}

TEST(FingerprintsTest, EveryByteOfTheRowsSubjectChangesIt) {
  testing::RecordBytes record;
  record.room = std::string(600, 'r');
  record.label = std::string(300, 'l');
  const std::string bytes = kHeader + "xx" + record.bytes();
  LevelImage image = imageOf(bytes);
  const std::string before = recordFingerprint(allRecords(image).front());
  // The tag's kind, a number, the first, a middle and the last byte of the
  // room, and of the label; the offset.
  for (std::size_t at : {6u + 3, 6u + 20, 6u + 32, 6u + 32 + 300, 6u + 32 + 599, 6u + 633,
                         6u + 633 + 150, 6u + 633 + 299}) {
    std::string changed = bytes;
    changed[at] = changed[at] == 'E' ? 'L' : 'q';
    if (at == 6 + 3) changed.replace(6, 4, "MODL");
    LevelImage other = imageOf(changed + std::string("name\0", 5));
    EXPECT_NE(before, recordFingerprint(allRecords(other).front())) << at;
  }
  LevelImage moved = imageOf(kHeader + "x" + record.bytes());
  EXPECT_NE(before, recordFingerprint(allRecords(moved).front()));
}

}  // namespace
}  // namespace plaxit
