// The records of a level image in the order plaxit's review walk shows
// them: by the offset of their tags, one byte apart, each tried on the
// image as edited so far. plaxit and its companions all number and find
// records through here, so that record N is the same record for each of
// them.
//
// A scan takes time in line with the image's size whatever its bytes,
// also where records overlap without end (a level of "OBJE" repeated, in
// which every text runs on to the same zero byte). It reads each byte of
// the image at most 14 times: 3 in the search for tags (once, and as the
// neighbour of an O on either side), once in each of the three text-end
// finders (room, label, name), and 8 as one of the 32 fixed bytes behind
// a tag (two tags stand at least 4 bytes apart, as neither "MODL" nor
// "OBJE" can overlap itself or the other). Its memory is that of the
// records it returns and of the records that may still hold a later tag,
// never a table per byte.
#ifndef PLAXIT_LEVEL_RECORD_SCAN_H_
#define PLAXIT_LEVEL_RECORD_SCAN_H_

#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "level/level_image.h"
#include "level/object_record.h"
#include "level/text_end.h"

namespace plaxit {

// One record as the scan found it.
struct FoundRecord {
  ObjectRecord record;
  int number;  // 1 for the first record of the image, 2 for the next, ...
  // The number of the first earlier record whose bytes (its 32 fixed bytes
  // and its texts) hold this record's tag, or 0: editing this record's
  // numbers or room changes the bytes of that one.
  int inside;
  // The offset just behind the record's last byte.
  std::int64_t end;
  // The record's texts as the scan found them, so that no program reads a
  // text to its end again for each record that starts inside it. Valid
  // until the image is edited: an edit may move a zero byte (see
  // rereadTexts()).
  RecordTexts texts;
};

// Reads `found`'s texts anew, after edits of the image; this reads each of
// their bytes once more.
inline void rereadTexts(FoundRecord* found) { found->texts = found->record.texts(); }

class RecordScan {
 public:
  // REQUIRES: `image` outlives the scan.
  explicit RecordScan(LevelImage& image)
      : image_(image), room_end_(image), label_end_(image), name_end_(image) {}

  // Returns the record at the smallest offset behind the one returned last
  // (from offset 0 on the first call), or nothing once the image is passed.
  // The records returned before may be edited in between: an edit changes
  // only bytes of its own record, all of which lie before anything the scan
  // reads later except the tags it tests.
  std::optional<FoundRecord> next();

 private:
  struct Extent {
    int number;
    std::int64_t end;
  };

  LevelImage& image_;
  // The zero-byte finders, one for each text. As the scan moves forward,
  // the start of each kind of text only grows (a room starts 32 bytes
  // behind its tag, a label behind the room's zero byte, a name behind the
  // label's), so each finder reads each byte at most once.
  TextEndFinder room_end_, label_end_, name_end_;
  std::int64_t from_ = 0;
  int count_ = 0;
  // The records that may still hold a later tag, with growing numbers and
  // growing ends: a record whose end does not pass that of an earlier one
  // never gives the answer to "the first record that holds this tag".
  std::deque<Extent> holders_;
};

// Every record of `image` as the scan finds it, for programs that look up
// records by number. REQUIRES: `image` outlives the records.
std::vector<FoundRecord> allRecords(LevelImage& image);

}  // namespace plaxit

#endif  // PLAXIT_LEVEL_RECORD_SCAN_H_
