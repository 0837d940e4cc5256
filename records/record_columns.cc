#include "records/record_columns.h"

#include <cstdint>
#include <cstdio>

namespace plaxit {

namespace {

// FNV-1a, 64 bits: small, and plenty to tell apart two states of one record.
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
  const ObjectRecord& record = found.record;
  switch (column) {
    case Column::kLabel:
      return record.label();
    case Column::kRoom:
      return record.room();
    case Column::kType:
      return record.typeField();
    case Column::kName:
      return record.kind() == RecordKind::kModel ? record.name() : std::string_view();
    default:
      return std::string_view();
  }
}

std::string recordFingerprint(const FoundRecord& found) {
  Fnv1a fnv;
  fnv.add(found.record.fixedBytes());
  fnv.add(found.record.room());
  char text[16];
  std::snprintf(text, sizeof text, "x%012llx",
                static_cast<unsigned long long>(fnv.hash & 0xffffffffffffu));
  return text;
}

}  // namespace plaxit
