// What one call changes in a level; more in change_list.h.
#include "changes/change_list.h"

#include <algorithm>
#include <string_view>

#include "records/record_fields.h"

namespace plaxit {

// Works out what a list of edits and restores does to a level: which records it touches, which
// bytes it writes, which nudged bytes start from the level's own value, and how many values really
// differ afterwards. Numbers count from 1, so record 1 sits at index 0, and an edit whose number
// has no record is skipped here rather than reported. fieldValues() has to run before the changes
// and again after them with the same numbers, because realChanges() pairs the two lists by
// position.
FoundRecord* numbered(std::vector<FoundRecord>& records, int number) {
  if (number < 1 || static_cast<std::size_t>(number) > records.size()) return nullptr;
  return &records[static_cast<std::size_t>(number - 1)];
}

namespace {

// The numbers of the records that `changes` change, each once, in the order
// first changed; of `count` records; those of the restores too where
// `restores`.
std::vector<int> recordsChanged(const Changes& changes, std::size_t count, bool restores) {
  // Indexed by the record number itself, so slot 0 stays unused and the last record needs the
  // extra slot.
  std::vector<bool> seen(count + 1, false);
  std::vector<int> changed;
  auto add = [&](int number) {
    const auto index = static_cast<std::size_t>(number);
    // The range tests come before seen[index]: a negative number turns into a huge index in the
    // cast and must not reach the lookup. Edits of 5, 2, 5 give 5, 2.
    if (number < 1 || index > count || seen[index]) return;
    seen[index] = true;
    changed.push_back(number);
  };
  for (const RecordEdit& edit : changes.edits) add(edit.number);
  if (restores)
    for (const RestoreEdit& restore : changes.restores) add(restore.number);
  return changed;
}

}  // namespace

std::vector<int> changedRecords(const Changes& changes, std::size_t count) {
  return recordsChanged(changes, count, true);
}

std::vector<int> editedRecords(const Changes& changes, std::size_t count) {
  return recordsChanged(changes, count, false);
}

std::vector<ByteSpan> writtenBytes(const Changes& changes, std::vector<FoundRecord>& records) {
  std::vector<ByteSpan> written;
  for (const RecordEdit& edit : changes.edits)
    if (const FoundRecord* found = numbered(records, edit.number)) {
      // Field offsets count from the start of the record: a field of 4 bytes at 8 in a record at
      // 100 gives the span {108, 4}. Two edits of one field give the same span twice.
      const FieldBytes field = fieldBytes(*edit.field);
      written.push_back({found->record.offset() + field.offset, field.size});
    }
  for (const RestoreEdit& restore : changes.restores)
    for (const ByteSpan& span : restoredSpans(restore)) written.push_back(span);
  return written;
}

std::vector<NudgedBytes> nudgedFromLevel(const Changes& changes,
                                         std::vector<FoundRecord>& records) {
  std::vector<ByteSpan> set_before;
  std::vector<NudgedBytes> nudged;
  const auto wasSet = [&set_before](std::int64_t offset) {
    return std::any_of(set_before.begin(), set_before.end(), [offset](const ByteSpan& span) {
      return offset >= span.offset && offset < span.offset + span.size;
    });
  };
  for (const RecordEdit& edit : changes.edits) {
    const FoundRecord* found = numbered(records, edit.number);
    if (found == nullptr) continue;
    const FieldBytes field = fieldBytes(*edit.field);
    const ByteSpan span{found->record.offset() + field.offset, field.size};
    // Order matters: a set covers only the nudges that come after it. A nudge followed by a set of
    // the same field is still listed, since it read the level's value first.
    if (edit.kind == RecordEdit::kSet) {
      set_before.push_back(span);
      continue;
    }
    // The runs of the field's bytes that hold the level's value still
    // (fields of records that overlap may share bytes).
    for (std::int64_t at = span.offset; at < span.offset + span.size; ++at) {
      if (wasSet(at)) continue;
      // Grows the last run only while the bytes touch and the source is the same. With byte 110
      // set before, a nudge of 108 to 111 gives {108, 2} and {111, 1}.
      if (!nudged.empty() && nudged.back().source == edit.source &&
          nudged.back().span.offset + nudged.back().span.size == at)
        ++nudged.back().span.size;
      else
        nudged.push_back({{at, 1}, edit.source});
    }
  }
  return nudged;
}

std::vector<FieldValues> fieldValues(const std::vector<int>& numbers,
                                     std::vector<FoundRecord>& records) {
  std::vector<FieldValues> values;
  values.reserve(numbers.size());
  for (int number : numbers) {
    const FoundRecord* found = numbered(records, number);
    // A number without a record leaves no entry, so the result can be shorter than `numbers`.
    if (found == nullptr) continue;
    FieldValues& value = values.emplace_back();
    value.number = number;
    const std::string_view fixed = found->record.fixedBytes();
    for (std::size_t i = 0; i < std::size(kRecordFields); ++i) {
      const RecordField& field = kRecordFields[i];
      // The values are copied into strings, so the snapshot taken before the changes keeps the old
      // bytes once the level is edited.
      if (field.kind == FieldKind::kRoom) {
        value.bytes[i] = std::string(found->record.room());
      } else {
        const FieldBytes at = fieldBytes(field);
        value.bytes[i] = std::string(fixed.substr(static_cast<std::size_t>(at.offset),
                                                  static_cast<std::size_t>(at.size)));
      }
    }
  }
  return values;
}

RealChanges realChanges(const std::vector<FieldValues>& before,
                        const std::vector<FieldValues>& after) {
  RealChanges real;
  // The shorter length bounds the loop, so neither list is read past its end.
  real.edited = std::min(before.size(), after.size());
  for (std::size_t i = 0; i < real.edited; ++i) {
    std::size_t values = 0;
    for (std::size_t field = 0; field < before[i].bytes.size(); ++field)
      if (before[i].bytes[field] != after[i].bytes[field]) ++values;
    // Unchanged records still count in `edited`. If object 3 differs in two fields and object 7 in
    // none, objects is {3}, values 2 and edited 2, shown as "1 object changed (2 values)".
    if (values == 0) continue;
    real.objects.push_back(before[i].number);
    real.values += values;
  }
  return real;
}

std::string changeCount(const RealChanges& changes) {
  const std::size_t objects = changes.objects.size();
  if (objects == 0 && changes.edited > 0) return "nothing changed: the objects already hold these values";
  return std::to_string(objects) + (objects == 1 ? " object" : " objects") + " changed (" +
         std::to_string(changes.values) + (changes.values == 1 ? " value)" : " values)");
}

}  // namespace plaxit
