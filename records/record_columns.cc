// The columns in which plaxit-list and plaxit-set show a record, and in which
// the CSV and JSON forms carry it, defined once; more in record_columns.h.
#include "records/record_columns.h"

#include <cstdint>
#include <array>
#include <cstdio>

#include "text/sha256.h"

namespace plaxit {

namespace {

// FNV-1a, 64 bits, as 1.1.0 used it.
struct Fnv1a {
  std::uint64_t hash = 0xcbf29ce484222325u;
  void add(std::string_view bytes) {
    for (char c : bytes) {
      hash ^= static_cast<unsigned char>(c);
      hash *= 0x100000001b3u;
    }
  }
};

}  // namespace

const ColumnInfo* columnKeyed(std::string_view key) {
  for (const ColumnInfo& column : kColumns)
    if (column.key == key) return &column;
  return nullptr;
}

std::string_view recordText(const FoundRecord& found, Column column) {
  const RecordTexts& texts = found.texts;
  switch (column) {
    case Column::kLabel:
      return texts.label;
    case Column::kRoom:
      return texts.room;
    case Column::kType:
      return found.record.typeField();
    case Column::kName:
      return texts.name;
    case Column::kNumber:
    case Column::kOffset:
    case Column::kTag:
    case Column::kX:
    case Column::kY:
    case Column::kZ:
    case Column::kRx:
    case Column::kRy:
    case Column::kRz:
    case Column::kInside:
    case Column::kFingerprint:
      break;
  }
  return std::string_view();
}

std::string recordFingerprint(const FoundRecord& found) {
  const ObjectRecord& record = found.record;
  // Fixed-size parts first; the room's length, so that no two pairs of
  // room and label hash the same bytes.
  auto littleEndian = [](std::uint32_t value) {
    std::string bytes(4, '\0');
    for (std::size_t i = 0; i < 4; ++i) bytes[i] = static_cast<char>(value >> (8 * i));
    return bytes;
  };
  Sha256 sha;
  sha.add(record.tagText());
  sha.add(littleEndian(static_cast<std::uint32_t>(record.offset())));
  sha.add(record.fixedBytes().substr(8, 24));
  sha.add(littleEndian(static_cast<std::uint32_t>(record.room().size())));
  sha.add(record.room());
  sha.add(record.label());
  const std::array<std::uint8_t, 32> digest = sha.finish();
  char text[16];
  std::snprintf(text, sizeof text, "h%02x%02x%02x%02x%02x%02x", digest[0], digest[1], digest[2],
                digest[3], digest[4], digest[5]);
  return text;
}

std::string olderFingerprint(const FoundRecord& found) {
  Fnv1a fnv;
  fnv.add(found.record.fixedBytes());
  fnv.add(found.record.room());
  char text[16];
  std::snprintf(text, sizeof text, "x%012llx",
                static_cast<unsigned long long>(fnv.hash & 0xffffffffffffu));
  return text;
}

}  // namespace plaxit
