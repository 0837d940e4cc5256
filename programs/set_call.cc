// plaxit-set's command line; more in set_call.h.
#include "programs/set_call.h"

#include <charconv>
#include <chrono>
#include <string>
#include <system_error>
#include <utility>

#include "cli/command_line.h"
#include "cli/level_loading.h"
#include "cli/program_messages.h"
#include "level/level_image.h"
#include "platform/paths.h"
#include "records/record_fields.h"
#include "text/quoted_text.h"

namespace plaxit {

// Turns plaxit-set's arguments into a filled SetCall; no level is loaded or saved in this code.
// readSetCall first has the options split off, then readOptions stores them, then the level and
// output paths are settled, and only then are the operands behind the level read, as edits or as
// objects to restore. The order matters, since the checks on the output need its final path and
// the reading of operands depends on which source of changes was chosen. The helpers that read
// options and operands hand back a message, empty when all is well, and readSetCall alone turns a
// message into a usage error.
const char kSetProgram[] = "plaxit-set";

namespace {

constexpr const char* kProgram = kSetProgram;

// Plain text that must be kept in step by hand: the 10 seconds repeat kDefaultWait, and the
// options listed must match kOptions. Only the 11 letters of gablegarden are checked when
// compiling.
constexpr char kUsage[] =
    "usage: plaxit-set [-o OUTPUT] [-n] [-q] [--wait=S] LEVEL N EDIT... [N EDIT...]\n"
    "       plaxit-set [-o OUTPUT] [-n] [-q] [--wait=S]\n"
    "                  [--keep-rounded | --as-written] --csv FILE LEVEL\n"
    "       plaxit-set [-o OUTPUT] [-n] [-q] [--wait=S] --json FILE LEVEL\n"
    "       plaxit-set [-o OUTPUT] [-n] [-q] [--wait=S] --restore ORIGINAL LEVEL N...|all\n"
    "\n"
    "Changes object N of the level file LEVEL, as numbered by\n"
    "plaxit-list LEVEL, and writes the edited copy to LEVEL.plaxed.\n"
    "EDIT is FIELD=VALUE, or FIELD+=VALUE or FIELD-=VALUE to add to or take\n"
    "from a number. FIELD is one of:\n"
    "  x, y, z     the position\n"
    "  rx, ry, rz  the rotation\n"
    "  room        only room=gablegarden, where the room's name has 11 letters\n"
    "VALUE is a number such as 12, -0.5 or 1.5e3, with a full stop as the\n"
    "decimal mark. Edits apply in the order given. N@FINGERPRINT names object\n"
    "N only while it still has that fingerprint (as plaxit-list --csv shows\n"
    "it): a level that changed since is refused.\n"
    "Example: plaxit-set dock.level 2 y=10.5 rz=90 5 x+=2.5 2 room=gablegarden\n"
    "\n"
    "When LEVEL.plaxed holds changes that LEVEL has not (from an earlier\n"
    "call) where this call writes nothing, or nudges LEVEL's value (x+=1),\n"
    "nothing is written: add to them with --again, or start again from LEVEL\n"
    "with --force. A set value (x=13) replaces what the copy holds there.\n"
    "\n"
    "  -o, --output=OUTPUT  write OUTPUT instead of LEVEL.plaxed (it may be\n"
    "                       LEVEL itself, which is then replaced: locked against\n"
    "                       other saves, with its mode, owner and group kept)\n"
    "  --wait=S             wait up to S seconds (10 unless given; 0: not at all)\n"
    "                       for another program's save of LEVEL (or of\n"
    "                       LEVEL.plaxed) to end\n"
    "  --again              edit LEVEL.plaxed again, adding to its changes\n"
    "  --force              replace LEVEL.plaxed even when it holds changes\n"
    "                       that LEVEL has not\n"
    "  --csv=FILE           apply a CSV made by plaxit-list --csv and edited in a\n"
    "                       spreadsheet (- reads standard input)\n"
    "  --keep-rounded       leave the CSV's number cells that may be display\n"
    "                       rounding (the level's value rounded to the digits the\n"
    "                       cell shows) as the level has them\n"
    "  --as-written         apply such cells as typed\n"
    "                       (without either, a CSV holding any is refused)\n"
    "  --json=FILE          apply a JSON array in plaxit-list --json's form, or a\n"
    "                       stream of its objects, as a script such as jq changed\n"
    "                       it (- reads standard input)\n"
    "  --restore=ORIGINAL   set objects N... (or all) back to their position,\n"
    "                       rotation and room in ORIGINAL, byte for byte; N:y\n"
    "                       or N:x,z (all:y) sets back those fields alone. Only\n"
    "                       the same object (tag, label, type and name at the\n"
    "                       same offset) is restored\n"
    "  -n, --dry-run        show what would change, and write nothing\n"
    "  -q, --quiet          show nothing but errors, warnings and the lines about\n"
    "                       cells that were not applied\n"
    "  --wide               on a terminal, show every column however wide\n"
    "  -h, --help           show this text\n"
    "  --version            show the version\n"
    "\n"
    "Exit status: 0 on success, 1 when a file cannot be read or written,\n"
    "2 for a wrong call or an edit that cannot apply; then nothing is written.\n";

// Each entry gives the one-letter form ('\0' for none), the long name, and whether a value
// follows. The long names are the strings that readOptions and readSetCall ask `line` for, so a
// name changed here must change there too.
constexpr KnownOption kOptions[] = {
    {'o', "output", true},      {'\0', "csv", true},      {'\0', "restore", true},
    {'n', "dry-run", false},    {'q', "quiet", false},    {'\0', "again", false},
    {'\0', "force", false},     {'\0', "wide", false},    {'h', "help", false},
    {'\0', "version", false},  {'\0', "wait", true},    {'\0', "json", true},
    {'\0', "as-written", false}, {'\0', "keep-rounded", false},
};

static_assert(kGableGarden.size() == 11, "the usage gives the length of gablegarden");

// How long an in-place save waits for another program's save of the level
// to end, unless --wait says otherwise.
constexpr std::chrono::milliseconds kDefaultWait{10000};
// The longest wait --wait takes: a day.
constexpr double kLongestWaitSeconds = 86400;

// Looks at the characters alone: no sign, space or empty text passes, but "0" and numbers too
// large for an int do. recordNumberIn() sorts those out.
bool isRecordNumber(const std::string& text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// True for a fingerprint as recordFingerprint() writes it: "h" and 12
// hexadecimal digits, in small letters.
bool isFingerprintText(const std::string& text) {
  // 13 is the "h" and its 12 digits. The search starts at index 1 because "h" is no hexadecimal
  // digit and would fail it.
  return text.size() == 13 && text[0] == 'h' &&
         text.find_first_not_of("0123456789abcdef", 1) == std::string::npos;
}

// The number in `text`, or 0 when it is none or too large.
int recordNumberIn(const std::string& text) {
  int parsed = 0;
  // from_chars stops without an error at the first character that does not fit, so "5x" would give
  // 5, and it accepts "-5". Hence the digits check on the whole text as well. "99999999999" passes
  // that check but is out of range for an int, and so gives 0.
  const auto result = std::from_chars(text.data(), text.data() + text.size(), parsed);
  return isRecordNumber(text) && result.ec == std::errc() ? parsed : 0;
}

// The message of an argument that is no edit, with a hint where a near
// miss shows what was meant.
std::string notAnEdit(const std::string& text) {
  // For "x+5" the sign is at 1 and "x" is a field, so the hint offers "x+=5". A text that starts
  // with its sign, such as "-5", has no field name before it and gets the plain message.
  const std::size_t sign = text.find_first_of("+-");
  if (sign != std::string::npos && sign > 0 && fieldNamed(text.substr(0, sign)) != nullptr)
    return inQuotes(text) + ": expected an object number or FIELD=VALUE; did you mean " +
           inQuotes(text.substr(0, sign + 1) + "=" + text.substr(sign + 1)) + "?";
  return inQuotes(text) + ": expected an object number or FIELD=VALUE";
}

// Reads "N EDIT... [N EDIT...]" into `*source`, where N may be
// N@FINGERPRINT. Returns the message of a wrong call, or an empty string.
std::string readEdits(const std::vector<std::filesystem::path>& operands,
                      ChangeSource* source) {
  std::vector<RecordEdit>* edits = &source->edits;
  // 0 means that no object has been named yet, which works because recordNumberIn() gives 0 for
  // nothing usable.
  int number = 0;
  // Starts out true so that the first object number is not taken for one that follows an object
  // without edits.
  bool number_has_edit = true;
  std::string number_text;
  // Operand 0 is LEVEL itself.
  for (std::size_t i = 1; i < operands.size(); ++i) {
    const std::string text = argumentText(operands[i]);
    const std::size_t at = text.find('@');
    // Without an "@", `at` is npos and this is the whole text. An edit whose value holds an "@" is
    // not mistaken for an object, since the part before it is not all digits.
    const std::string number_part = text.substr(0, at);
    if (isRecordNumber(number_part)) {
      // Catches "5 7 x=1", where object 5 would otherwise be passed over in silence. The last
      // object has no number behind it to trigger this, so the same test follows the loop.
      if (!number_has_edit) return "object " + number_text + " has no FIELD=VALUE behind it";
      number = recordNumberIn(number_part);
      if (number == 0) return inQuotes(text) + ": no such object";
      if (at != std::string::npos) {
        const std::string fingerprint = text.substr(at + 1);
        if (!isFingerprintText(fingerprint))
          return inQuotes(text) + ": expected N@FINGERPRINT, with the fingerprint as "
                                  "plaxit-list --csv shows it (h and 12 hexadecimal digits)";
        // Only the form of the fingerprint has been checked here. It is stored with its object
        // number and the argument as typed, apart from the edits.
        source->fingerprints.push_back({number, fingerprint, inQuotes(text)});
      }
      number_text = text;
      number_has_edit = false;
      continue;
    }
    // Tested before the missing object number, so that a stray word or "x+5" gets the message
    // about its form, even when no object has been named.
    if (text.find('=') == std::string::npos) return notAnEdit(text);
    if (number == 0) return inQuotes(text) + ": give the object's number before it";
    RecordEdit edit;
    std::string reason;
    if (!parseEdit(text, &edit, &reason)) return inQuotes(text) + ": " + reason;
    // An edit belongs to the last number before it: "2 y=10.5 rz=90 5 x+=2.5" gives two edits for
    // object 2 and one for object 5. The list keeps the typed order, and an object may be named
    // again later.
    edit.number = number;
    edit.source = inQuotes(text);
    edits->push_back(std::move(edit));
    number_has_edit = true;
  }
  if (!number_has_edit) return "object " + number_text + " has no FIELD=VALUE behind it";
  // Reached only when nothing stands behind LEVEL: any other operand has by now added an edit or
  // returned a message.
  if (edits->empty()) return "no change given";
  return std::string();
}

// Reads the fields behind the colon of N:FIELDS (x,z) into `*fields`.
// Returns the message of a wrong call, or an empty string.
std::string readRestoredFields(const std::string& text, const std::string& names,
                               FieldSet* fields) {
  *fields = 0;
  // For "x,z" the first round takes "x" and moves `from` to 2; the second finds no comma, takes
  // the rest, "z", and ends the loop. A field named twice sets the same bit again.
  std::size_t from = 0;
  for (;;) {
    const std::size_t comma = names.find(',', from);
    const std::string name = names.substr(from, comma - from);
    // An empty name, from "5:", "5:x," or "5:,x", is no field and is refused below. The pointer
    // must point into kRecordFields, because its distance from the start of that array selects the
    // bit.
    const RecordField* field = fieldNamed(name);
    if (field == nullptr)
      return inQuotes(text) + ": " +
             (name.empty() ? std::string("give the fields behind the colon, as in 5:x,z")
                           : "unknown field " + inQuotes(name) + " (" + fieldNames() + ")");
    *fields |= fieldBit(static_cast<std::size_t>(field - kRecordFields));
    if (comma == std::string::npos) return std::string();
    from = comma + 1;
  }
}

// Reads "N...|all" behind --restore, each N or all with its fields or not
// (5:y, 3:x,z, all:ry), into `*choices`. Returns the message of a wrong
// call, or an empty string.
std::string readRestored(const std::vector<std::filesystem::path>& operands,
                         std::vector<RestoreChoice>* choices) {
  for (std::size_t i = 1; i < operands.size(); ++i) {
    const std::string text = argumentText(operands[i]);
    const std::size_t colon = text.find(':');
    const std::string which = text.substr(0, colon);
    RestoreChoice choice;
    if (colon != std::string::npos) {
      // readRestoredFields() clears the set before adding to it, so the fields named here replace
      // whatever a new RestoreChoice starts with. Without a colon that starting value stays.
      const std::string err = readRestoredFields(text, text.substr(colon + 1), &choice.fields);
      if (!err.empty()) return err;
    }
    if (which == "all") {
      // Exactly LEVEL and this operand: "all 5" is refused, and so is "all:x all:y", which has to
      // be written "all:x,y". For all, choice.number is left as RestoreChoice sets it.
      if (operands.size() != 2) return inQuotes(text) + ": expected an object number, or all alone";
    } else {
      // An empty text (from ":y"), a word and "0" all give 0, and so share one message.
      choice.number = recordNumberIn(which);
      if (choice.number == 0)
        return inQuotes(text) + ": expected an object number, or all alone";
    }
    choices->push_back(choice);
  }
  if (choices->empty()) return "no object given to restore (N... or all)";
  return std::string();
}

// Reads the options of `line` into `*call`. Returns the message of a
// wrong call, or an empty string.
std::string readOptions(const CommandLine& line, SetCall* call) {
  ChangeSource& source = call->source;
  call->dry_run = line.has("dry-run");
  call->quiet = line.has("quiet");
  call->force = line.has("force");
  call->wide = line.has("wide");
  if (const std::filesystem::path* output = line.valueOf("output")) {
    if (argumentText(*output) == "-")
      return "'-o -': plaxit-set writes a level file, not standard output";
    call->target.output = *output;
    // A name the user typed, as against one made from the level's name, which run_frame.cc passes
    // as kDerived.
    call->target.output_name = OutputName::kTyped;
    call->output_named = true;
  }
  if (const std::filesystem::path* csv = line.valueOf("csv")) source.csv = *csv;
  if (const std::filesystem::path* json = line.valueOf("json")) source.json = *json;
  if (const std::filesystem::path* original = line.valueOf("restore")) source.restore = *original;
  if (line.has("as-written")) source.rounded = RoundedCells::kAsWritten;
  if (line.has("keep-rounded")) source.rounded = RoundedCells::kKeep;
  if (const std::filesystem::path* wait = line.valueOf("wait")) {
    const std::string text = argumentText(*wait);
    double seconds = -1;
    // The fixed format takes no exponent: "1e3" stops at the "e", and the test that the whole text
    // was used refuses it.
    const auto result = std::from_chars(text.data(), text.data() + text.size(), seconds,
                                        std::chars_format::fixed);
    // The range test is written as a negated "inside" because from_chars also reads "nan", for
    // which every comparison is false; "below 0 or above the limit" would let it through.
    if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size() ||
        !(seconds >= 0 && seconds <= kLongestWaitSeconds))
      return "--wait=" + text + ": give the seconds to wait, from 0 to 86400";
    // Cut down to whole milliseconds: 1.5 gives 1500, and 0.0005 gives 0, which is no wait. The
    // range test above keeps the product at 86400000 or less, so the conversion cannot overflow.
    call->target.wait = std::chrono::milliseconds(static_cast<std::int64_t>(seconds * 1000));
  }
  if (int{source.csv.has_value()} + int{source.json.has_value()} +
          int{source.restore.has_value()} > 1)
    return "give one of --csv, --json and --restore";
  if (line.has("as-written") && line.has("keep-rounded"))
    return "--as-written and --keep-rounded do not go together";
  for (const char* option : {"as-written", "keep-rounded"})
    if (line.has(option) && !source.csv)
      return "--" + std::string(option) + " goes with --csv (JSON numbers are exact)";
  // At this point output_named can only come from -o. readSetCall sets it for --again too, but
  // after this check, so the two must stay in that order.
  if (line.has("again") && (call->output_named || call->force))
    return std::string(call->output_named ? "-o" : "--force") + " and --again do not go together";
  return std::string();
}

}  // namespace

// Returns an exit status when the run ends here, and nothing when `*call` is ready to be carried
// out.
std::optional<int> readSetCall(const std::vector<std::filesystem::path>& arguments,
                               ProgramStreams& streams, SetCall* call) {
  // Set before the options are read, because readOptions() overwrites it only when --wait is
  // given.
  call->target.wait = kDefaultWait;
  CommandLine line;
  if (const std::optional<int> status =
          readProgramCall(arguments, kOptions, kProgram, kUsage, streams, &line))
    return status;
  std::string err = readOptions(line, call);
  if (!err.empty()) return usageError(streams, kProgram, err);
  if (line.operands.empty()) return usageError(streams, kProgram, "no level file given");
  LevelTarget& target = call->target;
  target.level = line.operands[0];
  // For dock.level both paths become dock.level.plaxed, so the edits add to what that copy already
  // holds.
  if (line.has("again")) {
    // The last output is both the level and the output.
    target.level = outputPathFor(target.level);
    target.output = target.level;
    call->output_named = true;
  } else if (!call->output_named) {
    target.output = outputPathFor(target.level);
  }
  if (!line.has("again")) {
    // A level split at its spaces: loading it fails, with a hint to quote
    // it, rather than its pieces being read as changes.
    target.joined_level = joinedLevelPath(line.operands);
    // Returns before any operand is read as a change, so the call then holds joined_level but no
    // edits or restore choices from the operands.
    if (target.joined_level) return std::nullopt;
  }
  ChangeSource& source = call->source;
  // A level written over the CSV or JSON it was told to read is always a
  // slip of the keyboard (-o edits.csv for --csv edits.csv), and loses it.
  for (const std::optional<std::filesystem::path>* file : {&source.csv, &source.json}) {
    // Done once target.output is final, so that a derived name is compared as well as a typed one.
    // "-" is standard input and no file to compare.
    if (*file && argumentText(**file) != "-" && sameFile(target.output, **file))
      return usageError(streams, kProgram,
                        inQuotes(argumentText(target.output)) + " is the file that " +
                            (file == &source.csv ? "--csv" : "--json") +
                            " reads: plaxit-set writes a level, never over its changes");
  }
  // These sources bring their own object numbers and values, so an operand behind LEVEL is refused
  // rather than ignored.
  if (source.csv || source.json) {
    if (line.operands.size() > 1)
      return usageError(streams, kProgram,
                        inQuotes(argumentText(line.operands[1])) +
                            ": with --csv the changes come from the CSV alone");
    return std::nullopt;
  }
  // Only one of the two lists is filled, and source.restore tells which.
  err = source.restore ? readRestored(line.operands, &source.restored)
                       : readEdits(line.operands, &source);
  if (!err.empty()) return usageError(streams, kProgram, err);
  return std::nullopt;
}

}  // namespace plaxit
