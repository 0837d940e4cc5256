// A record's fingerprint: a short hash of what a row of the record stands
// for as it stands now, its tag, offset, the six numbers' bytes, its room
// and its label, cut to "h" and 12 hexadecimal digits (a letter first, so
// that a spreadsheet keeps it as text). A CSV or JSON row carries it so
// that reading the row back can tell whether it still describes the level;
// a row whose numbering shifted cannot land on another record, and keeping
// it while changing the record costs about 2^48 tries (SHA-256).
//
// The texts enter it in blocks of kFingerprintBlock bytes counted from
// their end, chained: c = 32 zero bytes, then for each whole block from the
// last to the first c = SHA-256(block, c); a text is its length, the bytes
// before its first whole block, and c. Texts of records that overlap run
// on to the same zero byte and share their ends, so one pass from that
// zero byte back serves all of them (FingerprintBatch): checking the
// fingerprints of any rows takes time in line with the level's size plus
// the rows, where hashing each text whole took the square.
#ifndef PLAXIT_RECORDS_FINGERPRINTS_H_
#define PLAXIT_RECORDS_FINGERPRINTS_H_

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "level/record_scan.h"

namespace plaxit {

inline constexpr std::size_t kFingerprintBlock = 256;
// "h" and 12 hexadecimal digits.
inline constexpr std::size_t kFingerprintSize = 13;

// The fingerprint of `found` as its record stands now (its texts read anew).
std::string recordFingerprint(const FoundRecord& found);

// The fingerprint that plaxit-list 1.1.0 wrote: "x" and 12 hexadecimal
// digits of FNV-1a over the 32 fixed bytes and the room (not the offset,
// not the label).
std::string olderFingerprint(const FoundRecord& found);

// The fingerprints of some records of a level, all computed at once.
class FingerprintBatch {
 public:
  FingerprintBatch() = default;
  // Computes the fingerprints of the records numbered `numbers` (others are
  // passed over) in time in line with their count plus the level's size.
  // REQUIRES: the records' texts are as the scan found them (no edit since).
  FingerprintBatch(const std::vector<FoundRecord>& records, std::span<const int> numbers);

  // The fingerprint of `found`: from the batch where it was computed there,
  // else computed now.
  std::string of(const FoundRecord& found) const;

 private:
  // By record number; all zero where not computed.
  std::vector<std::array<char, kFingerprintSize>> fingerprints_;
};

}  // namespace plaxit

#endif  // PLAXIT_RECORDS_FINGERPRINTS_H_
