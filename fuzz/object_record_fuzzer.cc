// Takes the fuzzer's input as a level image, asks for a record at every
// offset and reads every field of each one found. Checks that the fast scan
// finds exactly the records that asking at every offset finds.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "level/level_image.h"
#include "level/object_record.h"
#include "level/record_scan.h"
#include "level/text_end.h"

namespace {

// Reads every field, so that the sanitizers see each byte it touches.
std::size_t touchEveryField(const plaxit::ObjectRecord& record) {
  std::size_t sum = record.tagText().size() + record.typeText().size() +
                    record.room().size() + record.label().size();
  if (record.kind() == plaxit::RecordKind::kModel) sum += record.name().size();
  for (plaxit::Axis axis : {plaxit::Axis::kX, plaxit::Axis::kY, plaxit::Axis::kZ})
    sum += static_cast<std::size_t>(record.position(axis) == record.rotation(axis));
  sum += record.offersGableGarden();
  return sum;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  plaxit::LevelImage image = plaxit::allocateImage(static_cast<std::int32_t>(size));
  if (size > 0) std::memcpy(image.bytes.get(), data, size);

  plaxit::RecordScan scan(image);
  volatile std::size_t sink = 0;
  int number = 0;
  for (std::int32_t offset = 0; offset < image.length; ++offset) {
    const auto record = plaxit::recordAt(image, offset);
    if (!record) continue;
    sink = sink + touchEveryField(*record);
    const auto scanned = scan.next();
    if (!scanned || scanned->record.offset() != offset ||
        scanned->number != ++number || scanned->inside >= number ||
        scanned->end <= offset)
      std::abort();
  }
  if (scan.next()) std::abort();
  return 0;
}
