// Takes the fuzzer's input through the whole path of edits read from a
// file: decoding (UTF-8, UTF-16 with or without a byte-order mark), CSV or
// JSON rows (the first byte chooses, and what a CSV's cells that may be
// display rounding become),
// the checks against a small level whose records overlap, and the edits
// applied. Checks what must hold for any input:
//   - reading ends, with edits only for records of the level;
//   - the edited level, listed as CSV, as a JSON array and as a stream of
//     JSON objects again, reads back as no edit at all and with no note
//     (no text that differs, no cell that may be rounding).
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "edits/csv_edits.h"
#include "edits/json_edits.h"
#include "level/little_endian.h"
#include "records/record_csv.h"
#include "records/record_json.h"
#include "text/text_input.h"

namespace {

std::string record(std::string_view tag, std::string_view type, const float (&numbers)[6],
                   std::string_view room, std::string_view label) {
  std::string out(tag);
  std::string four(type);
  four.resize(4, '\0');
  out += four;
  for (float number : numbers) {
    unsigned char raw[4];
    plaxit::encodeFloat32(number, raw);
    out.append(reinterpret_cast<const char*>(raw), 4);
  }
  out += std::string(room) + '\0' + std::string(label) + '\0';
  if (tag == "MODL") out += std::string("name") + '\0';
  return out;
}

// Four records, the third inside the second's label, a room of 11 letters,
// and a room that begins with the CSV's guard quote.
std::string smallLevel() {
  const float first[6] = {1313.6244f, 903307329536.0f, -0.0012345678f, 0, 90, 0.5f};
  const float second[6] = {426.53595f, 12.25f, 7, 0.1f, 180, -3.75f};
  const float third[6] = {5, 6.5f, 7.125f, 0, 0, 45};
  std::string level = "FHOU";
  level += record("MODL", "a;\tb", first, "abcdefghijk", "1e5");
  level += record("OBJE", "box", second, "hangar",
                  record("OBJE", "x", third, "roomy", "caf\xc3\xa9").substr(0, 8));
  level += record("OBJE", "x", third, "roomy", "caf\xc3\xa9");
  level += record("OBJE", "box", second, "'s-Hertogenbosch", "=1+1");
  return level;
}

plaxit::LevelImage imageOf(const std::string& bytes) {
  plaxit::LevelImage image = plaxit::allocateImage(static_cast<std::int32_t>(bytes.size()));
  std::copy(bytes.begin(), bytes.end(), image.bytes.get());
  return image;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const int mode = data[0] & 3;
  const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  static const std::string level = smallLevel();
  plaxit::LevelImage image = imageOf(level);
  std::vector<plaxit::FoundRecord> records = plaxit::allRecords(image);

  std::string text, err;
  if (!plaxit::decodedFileText(bytes, &text, &err)) return 0;
  plaxit::EditsRead read;
  static constexpr plaxit::RoundedCells kRounded[] = {
      plaxit::RoundedCells::kRefuse, plaxit::RoundedCells::kAsWritten, plaxit::RoundedCells::kKeep};
  const bool ok = mode == 3 ? plaxit::editsFromJson(text, records, &read, &err)
                            : plaxit::editsFromCsv(text, records, kRounded[mode], &read, &err);
  if (!ok) {
    if (err.empty()) std::abort();
    return 0;
  }
  for (const plaxit::RecordEdit& edit : read.edits) {
    if (edit.number < 1 || static_cast<std::size_t>(edit.number) > records.size()) std::abort();
    if (!plaxit::applyEdit(edit, records[static_cast<std::size_t>(edit.number - 1)].record, &err))
      return 0;  // an earlier edit wrote over this record's tag
  }

  // The edited level, listed again, reads back as no edit.
  std::vector<plaxit::FoundRecord> now = plaxit::allRecords(image);
  std::ostringstream csv, json;
  plaxit::writeCsvHeader(csv);
  plaxit::JsonRecordWriter writer(json);
  for (const plaxit::FoundRecord& found : now) {
    plaxit::writeCsvRow(csv, found);
    writer.write(found);
  }
  writer.finish();
  // The array's objects one a line, as jq -c '.[]' writes them.
  std::string stream = json.str();
  stream = stream.substr(2, stream.size() - 4);
  for (std::size_t at = stream.find("},\n{"); at != std::string::npos;
       at = stream.find("},\n{", at))
    stream.erase(at + 1, 1);
  auto nothing = [](const plaxit::EditsRead& result) {
    return result.edits.empty() && result.notes.empty();
  };
  plaxit::EditsRead again;
  if (!plaxit::editsFromCsv(csv.str(), now, plaxit::RoundedCells::kRefuse, &again, &err) ||
      !nothing(again))
    std::abort();
  for (const std::string& listed : {json.str(), stream}) {
    again = plaxit::EditsRead();
    if (!plaxit::editsFromJson(listed, now, &again, &err) || !nothing(again)) std::abort();
  }
  return 0;
}
