/*
 * Turns a command line into a listing of a level's records. The call is parsed first, and a
 * request for help or the version, or a wrong call, ends the run before the level is loaded. A
 * scan then yields the records one after another, and those that pass the word filter are gathered
 * before any is written, since the exit status depends on whether one was found. They go out as
 * CSV or as an aligned table.
 */
#include "console/list_program.h"

#include <optional>
#include <string>

#include "console/exit_status.h"
#include "console/level_loading.h"
#include "console/program_messages.h"
#include "console/record_table.h"
#include "level/level_image.h"
#include "level/record_scan.h"

namespace plaxit {

namespace {

constexpr char kProgram[] = "plaxit-list";

constexpr char kUsage[] =
    "usage: plaxit-list [--csv] LEVEL [WORD]\n"
    "\n"
    "Shows the object records of the level file LEVEL, one a line, numbered\n"
    "in the order plaxit shows them: offset, tag, label, room, type, name,\n"
    "position (x y z) and rotation (rx ry rz). A record that stands inside\n"
    "the bytes of an earlier one is marked \"inside #N\": changing it changes\n"
    "record N. With WORD, only the records whose label, room, type or name\n"
    "contain WORD are shown (letters A to Z in either case), with their own\n"
    "numbers. Change a record with: plaxit-set LEVEL N FIELD=VALUE...\n"
    "\n"
    "  --csv      write comma-separated values for a spreadsheet\n"
    "  --help     show this text\n"
    "  --version  show the version\n";

struct ListCall {
  bool csv = false;
  std::filesystem::path level;
  // Without a value every record is listed; an empty argument still counts as a word that was
  // given.
  std::optional<std::string> word;
};

// Reads the command line into `*call`. Returns the exit status to end
// with at once (--help or a wrong call), or nothing to go on.
std::optional<int> readCall(const std::vector<std::filesystem::path>& arguments,
                            ProgramStreams& streams, ListCall* call) {
  std::vector<std::filesystem::path> operands;
  bool options_end = false;
  for (const std::filesystem::path& argument : arguments) {
    const std::string text = argumentText(argument);
    // Arguments are taken in order and the first that decides ends the call: "--help --bad" shows
    // the help, while "--bad --help" is a wrong call.
    if (!options_end && text == "--help") {
      streams.out << kUsage << std::flush;
      return kExitSuccess;
    }
    if (!options_end && text == "--version") return writeVersion(streams.out, kProgram);
    if (!options_end && text == "--csv") {
      call->csv = true;
    } else if (!options_end && text == "--") {
      // From here on every argument is an operand, so "-- -a" names a level file called "-a".
      options_end = true;
    } else if (!options_end && text.size() > 1 && text[0] == '-') {
      // A lone "-" has size 1, fails the test above and is kept as an operand.
      return usageError(streams, kProgram, "unknown option '" + text + "'");
    } else {
      operands.push_back(argument);
    }
  }
  if (operands.empty())
    return usageError(streams, kProgram, "no level file given");
  // With operands A B C D the message names C, the first one too many.
  if (operands.size() > 2)
    return usageError(streams, kProgram,
                      "too many arguments from '" + argumentText(operands[2]) + "' on");
  call->level = operands[0];
  if (operands.size() == 2) call->word = argumentText(operands[1]);
  return std::nullopt;
}

}  // namespace

int listProgram(const std::vector<std::filesystem::path>& arguments, ProgramStreams& streams) {
  std::ostream& out = streams.out;
  const TerminalKind out_kind = streams.out_kind;
  ListCall call;
  if (const std::optional<int> status = readCall(arguments, streams, &call))
    return *status;

  LevelImage image;
  if (!loadLevel(kProgram, call.level, &image, streams)) return kExitListError;

  std::vector<FoundRecord> shown;
  RecordScan scan(image);
  while (std::optional<FoundRecord> found = scan.next())
    if (!call.word || recordMentions(*found, *call.word)) shown.push_back(*found);

  // Finding nothing is told apart only when a word was given: a level without records, listed
  // without a word, still ends with kExitSuccess. Both output forms return this status.
  const int status = call.word && shown.empty() ? kExitNoMatch : kExitSuccess;
  if (call.csv) {
    writeCsv(out, shown, out_kind);
    return status;
  }
  std::vector<std::vector<std::string>> rows;
  rows.reserve(shown.size());
  for (const FoundRecord& found : shown) rows.push_back(recordCells(found, out_kind));
  writeAligned(out, recordColumns(), rows);
  return status;
}

}  // namespace plaxit
