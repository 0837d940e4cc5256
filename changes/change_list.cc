// What one call changes in a level; more in change_list.h.
#include "changes/change_list.h"

#include <algorithm>
#include <utility>

#include "records/record_fields.h"

namespace plaxit {

FoundRecord* numbered(std::vector<FoundRecord>& records, int number) {
  if (number < 1 || static_cast<std::size_t>(number) > records.size()) return nullptr;
  return &records[static_cast<std::size_t>(number - 1)];
}

std::vector<int> changedRecords(const Changes& changes, std::size_t count) {
  std::vector<bool> seen(count + 1, false);
  std::vector<int> changed;
  auto add = [&](int number) {
    const auto index = static_cast<std::size_t>(number);
    if (number < 1 || index > count || seen[index]) return;
    seen[index] = true;
    changed.push_back(number);
  };
  for (const RecordEdit& edit : changes.edits) add(edit.number);
  for (const RestoreEdit& restore : changes.restores) add(restore.number);
  return changed;
}

std::vector<ByteSpan> writtenBytes(const Changes& changes, std::vector<FoundRecord>& records) {
  std::vector<ByteSpan> written;
  for (const RecordEdit& edit : changes.edits)
    if (const FoundRecord* found = numbered(records, edit.number)) {
      const FieldBytes field = fieldBytes(*edit.field);
      written.push_back({found->record.offset() + field.offset, field.size});
    }
  for (const RestoreEdit& restore : changes.restores)
    written.push_back({std::int64_t{restore.offset} + kRestoreFrom,
                       static_cast<std::int64_t>(restore.bytes.size())});
  return written;
}

std::string changeCount(const Changes& changes, std::size_t objects) {
  std::vector<std::pair<int, const RecordField*>> values;
  for (const RecordEdit& edit : changes.edits) values.emplace_back(edit.number, edit.field);
  for (const RestoreEdit& restore : changes.restores)
    for (const RecordField& field : kRecordFields) values.emplace_back(restore.number, &field);
  std::sort(values.begin(), values.end());
  values.erase(std::unique(values.begin(), values.end()), values.end());
  return std::to_string(objects) + (objects == 1 ? " object" : " objects") + " changed (" +
         std::to_string(values.size()) + (values.size() == 1 ? " value)" : " values)");
}

}  // namespace plaxit
