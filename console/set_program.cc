/*
 * Changes numbered records of a level from the command line and saves an edited copy. readCall
 * turns the arguments into a list of Change entries without looking at the level; setProgram then
 * loads it, collects its records and checks every change against them before it applies the first.
 * The records work on the image's own bytes, so applying a change edits the image that save
 * writes. Lines taken before and after the changes are printed as one table just before saving.
 */
#include "console/set_program.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <sstream>
#include <string>
#include <utility>

#include "console/console_lines.h"
#include "console/number_text.h"
#include "console/exit_status.h"
#include "console/level_loading.h"
#include "console/program_messages.h"
#include "console/record_fields.h"
#include "console/record_table.h"
#include "level/level_image.h"
#include "level/record_scan.h"

namespace plaxit {

namespace {

constexpr char kProgram[] = "plaxit-set";

constexpr char kUsage[] =
    "usage: plaxit-set LEVEL N FIELD=VALUE... [N FIELD=VALUE...]\n"
    "\n"
    "Changes record N of the level file LEVEL, as numbered by\n"
    "plaxit-list LEVEL, and writes the edited copy to LEVEL.plaxed.\n"
    "FIELD is one of:\n"
    "  x, y, z     the position\n"
    "  rx, ry, rz  the rotation\n"
    "  room        only room=gablegarden, where the room's name has 11 letters\n"
    "VALUE is a number such as 12, -0.5 or 1.5e3, with a full stop as the\n"
    "decimal mark. Changes apply in the order given.\n"
    "Example: plaxit-set dock.level 2 y=10.5 rz=90 3 room=gablegarden\n"
    "\n"
    "  --help     show this text\n"
    "  --version  show the version\n";

// One FIELD=VALUE with the record it is for. readCall makes sure that number is at least 1;
// whether the level has such a record is known only after the scan. For room the value stays 0 and
// is not used.
struct Change {
  int number;
  const RecordField* field;
  float value;
  std::string argument;  // as given, for messages
};

// Reads VALUE as a whole number in the grammar plaxit reads. Returns an
// empty string and sets `*value`, or the reason it is no such number.
std::string readValue(const std::string& text, float* value) {
  // Tested first so that 1,5 gets advice about the decimal mark and not just the plain refusal
  // below.
  if (text.find(',') != std::string::npos)
    return "use a full stop as the decimal mark, as in 1.5";
  // plaxit skips white space before a number; an argument holds none.
  const bool starts_blank = text.empty() || text[0] == ' ' ||
                            (text[0] >= '\t' && text[0] <= '\r');
  // After the number the stream must be at its end, so a text with characters left over, such as
  // 12abc, is refused.
  std::istringstream in(text);
  bool too_large = false;
  if (!starts_blank && readNumber(in, value, &too_large) &&
      in.peek() == std::char_traits<char>::eof())
    return std::string();
  return too_large ? "the number is too large for a float" : "it is not a number";
}

// Reads one FIELD=VALUE for record `number`. Returns the reason it is
// wrong, or an empty string.
std::string readChange(const std::string& text, int number, Change* change) {
  // Splits at the first =, so x=1=2 has the name x and the value 1=2. readCall has already made
  // sure there is one; without it equals + 1 would wrap to 0 and value would be the whole text.
  const std::size_t equals = text.find('=');
  const std::string name = text.substr(0, equals);
  const std::string value = text.substr(equals + 1);
  const RecordField* field = fieldNamed(name);
  if (field == nullptr)
    return "unknown field '" + name + "' (x, y, z, rx, ry, rz or room)";
  *change = {number, field, 0.0f, text};
  if (field->kind == FieldKind::kRoom) {
    if (value != kGableGarden) return "the only room that can be set is gablegarden";
    return std::string();
  }
  return readValue(value, &change->value);
}

bool isRecordNumber(const std::string& text) {
  // Signs are not digits, so -1 is no record number and readCall refuses it for lacking an =.
  return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// Reads the command line into `*level` and `*changes`. Returns the exit
// status to end with at once (--help or a wrong call), or nothing.
std::optional<int> readCall(const std::vector<std::filesystem::path>& arguments,
                            ProgramStreams& streams, std::filesystem::path* level,
                            std::vector<Change>* changes) {
  // A separate pass first, so --help or --version anywhere wins over a mistake in the rest of the
  // line.
  for (const std::filesystem::path& argument : arguments) {
    if (argumentText(argument) == "--help") {
      streams.out << kUsage << std::flush;
      return kExitSuccess;
    }
    if (argumentText(argument) == "--version") return writeVersion(streams.out, kProgram);
  }
  if (arguments.empty()) return usageError(streams, kProgram, "no level file given");
  *level = arguments[0];
  // A lone - is let through as the level; any longer text that starts with - is refused as an
  // option.
  if (argumentText(*level).starts_with("-") && argumentText(*level) != "-")
    return usageError(streams, kProgram, "unknown option '" + argumentText(*level) + "'");
  // 0 means no record number has been read; a given 0 is refused below, so the two cannot be
  // confused.
  int number = 0;
  // True at first because no number is waiting for its change yet.
  bool number_has_change = true;
  std::string number_text;
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    const std::string text = argumentText(arguments[i]);
    if (isRecordNumber(text)) {
      if (!number_has_change)
        return usageError(streams, kProgram,
                          "record " + number_text + " has no FIELD=VALUE behind it");
      int parsed = 0;
      const auto result = std::from_chars(text.data(), text.data() + text.size(), parsed);
      // The text is digits only, so an error here means the number does not fit an int, as with
      // 99999999999.
      if (result.ec != std::errc() || parsed == 0)
        return usageError(streams, kProgram, "'" + text + "': no such record");
      number = parsed;
      number_text = text;
      number_has_change = false;
      continue;
    }
    if (text.find('=') == std::string::npos)
      return usageError(streams, kProgram,
                        "'" + text + "': expected a record number or FIELD=VALUE");
    if (number == 0)
      return usageError(streams, kProgram,
                        "'" + text + "': give the record's number before it");
    Change change;
    const std::string reason = readChange(text, number, &change);
    if (!reason.empty())
      return usageError(streams, kProgram, "'" + text + "': " + reason);
    // The number stays in force: 2 y=10.5 rz=90 adds two changes for record 2.
    changes->push_back(change);
    number_has_change = true;
  }
  // Reached with LEVEL alone. A number with nothing behind it, as in LEVEL 2, falls to the next
  // test, which names it.
  if (changes->empty() && number == 0)
    return usageError(streams, kProgram, "no change given");
  if (!number_has_change)
    return usageError(streams, kProgram,
                      "record " + number_text + " has no FIELD=VALUE behind it");
  return std::nullopt;
}

void apply(const Change& change, ObjectRecord& record) {
  // setProgram has checked offersGableGarden() for a room change before this runs.
  if (change.field->kind == FieldKind::kRoom)
    record.moveToGableGarden();
  else
    setNumber(record, *change.field, change.value);
}

// The record numbered `number`. REQUIRES: 1 <= number <= records.size().
FoundRecord& numbered(std::vector<FoundRecord>& records, int number) {
  return records[static_cast<std::size_t>(number - 1)];
}

}  // namespace

int setProgram(const std::vector<std::filesystem::path>& arguments, ProgramStreams& streams) {
  std::ostream& out = streams.out;
  const TerminalKind out_kind = streams.out_kind;
  std::filesystem::path level;
  std::vector<Change> changes;
  if (const std::optional<int> status = readCall(arguments, streams, &level, &changes))
    return *status;

  LevelImage image;
  if (!loadLevel(kProgram, level, &image, streams)) return kExitFailure;
  std::string reason;

  // The records as plaxit-list numbers them in the level as it is: an
  // edit may write a new tag, which must not move the numbers given.
  std::vector<FoundRecord> records;
  RecordScan scan(image);
  while (std::optional<FoundRecord> found = scan.next()) records.push_back(*found);

  for (const Change& change : changes) {
    // The first bad change ends the call with kExitUsage while the image is still untouched.
    if (change.number > static_cast<int>(records.size()))
      return usageError(streams, kProgram,
                        "record " + std::to_string(change.number) +
                            ": no such record (the level has " +
                            std::to_string(records.size()) + ")");
    const ObjectRecord& record = numbered(records, change.number).record;
    if (change.field->kind == FieldKind::kRoom && !record.offersGableGarden())
      return usageError(
          streams, kProgram,
          "'" + change.argument + "': record " + std::to_string(change.number) +
              "'s room has " + std::to_string(record.room().size()) +
              " letters; only a room of 11 letters can become gablegarden");
  }

  const std::filesystem::path output = outputPathFor(level);
  if (!checkCanSave(output, image.length, &reason)) {
    writeFileError(streams, kProgram, output, reason);
    return kExitFailure;
  }

  // Each changed record once, in the order first changed.
  std::vector<int> changed;
  // For example, 3 x=1 2 y=2 3 z=4 gives 3, 2.
  for (const Change& change : changes)
    if (std::find(changed.begin(), changed.end(), change.number) == changed.end())
      changed.push_back(change.number);
  std::vector<std::string> headings = recordColumns();
  headings.insert(headings.begin(), "");  // "before" or "after"
  std::vector<std::vector<std::string>> before;
  for (int number : changed) {
    const FoundRecord& found = numbered(records, number);
    if (found.inside != 0)
      writeError(streams, kProgram,
                 "warning: record " + std::to_string(number) + " lies inside record " +
                     std::to_string(found.inside) + ": changing it changes record " +
                     std::to_string(found.inside));
    // The cells are copied text, so they keep the old values when the image changes below.
    before.push_back(recordCells(found, out_kind));
    before.back().insert(before.back().begin(), "before");
  }

  // In argument order, so of 2 x=1 2 x=5 the last one stays.
  for (const Change& change : changes) apply(change, numbered(records, change.number).record);

  std::vector<std::vector<std::string>> rows;
  for (std::size_t i = 0; i < changed.size(); ++i) {
    rows.push_back(before[i]);
    // Read again from the same record, which now shows the edited bytes; before[i] belongs to
    // changed[i].
    rows.push_back(recordCells(numbered(records, changed[i]), out_kind));
    rows.back().insert(rows.back().begin(), "after");
  }
  // The 1 tells writeAligned about the before/after column put in front of the cells of
  // recordCells.
  writeAligned(out, headings, rows, 1);
  writePathLine(out, out_kind, "(over)writing output file ", output, "");
  // The records' views are not used from here on: the save takes the image.
  if (!save(std::move(image), output, &reason)) {
    writeFileError(streams, kProgram, output, reason);
    return kExitFailure;
  }
  return kExitSuccess;
}

}  // namespace plaxit
