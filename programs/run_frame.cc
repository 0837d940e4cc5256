// The run frame: the order of one run of plaxit; more in run_frame.h.
#include "programs/run_frame.h"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "cli/console_lines.h"
#include "cli/exit_status.h"
#include "cli/level_loading.h"
#include "cli/program_messages.h"
#include "programs/review_walk.h"
#include "text/terminal_text.h"
#include "level/level_image.h"
#include "changes/older_output.h"
#include "platform/interrupts.h"
#include "platform/save/careful_save.h"
#include "platform/save/numbered_backup.h"
#include "platform/save/output_lock.h"

namespace plaxit {

namespace {

constexpr char kProgram[] = "plaxit";

// How long the save waits for another program's save of the same output.
constexpr std::chrono::milliseconds kOutputWait{10000};

// What an interruption says after `changes` changes to the level, to be
// saved at `output`.
std::string droppedChangesNote(int changes, const std::filesystem::path& output) {
  return std::string(kProgram) + ": interrupted: " + std::to_string(changes) +
         (changes == 1 ? " change was" : " changes were") + " not written to " +
         pathText(output);
}

void showBanner(std::ostream& out) {
  const std::string rule(60, '=');
  writeLine(out, {rule});
  writeLine(out, {"WARNING: This is only a quick hack that makes moving objects in "
                  "Airfix Dogfighter .level files possible."});
  writeLine(out, {"It works, but doesn't check for errors, so always keep backup "
                  "copies of your level files!"});
  writeLine(out, {rule});
}

void showUsage(std::ostream& out) {
  writeLine(out, {});
  writeLine(out, {"syntax:"});
  writeLine(out, {"plaxit infile.level"});
}

// The error text: an empty line, "error:", and the path the error is about
// followed by what is wrong with it.
void showError(ProgramStreams& streams, const std::filesystem::path& path,
               std::string_view reason) {
  writeLine(streams.err, {});
  writeLine(streams.err, {"error:"});
  std::string after = " ";
  after += reason;
  writePathLine(streams.err, streams.err_kind, "", path, after);
}

// The line that tells the user which answer was not used as meant.
void showUnusableAnswer(ProgramStreams& streams, const UnusableAnswer& answer) {
  std::string where = "\"";
  where += answer.prompt;
  where += "\" at object ";
  where += std::to_string(answer.object);
  std::string line = kProgram;
  line += ": ";
  if (answer.why == UnusableAnswer::kEnded) {
    line += "the answers ended at ";
  } else if (answer.why == UnusableAnswer::kCutCharacter) {
    line += "the answers (UTF-16) end in the middle of a character at ";
  } else {
    line += "answer \"";
    line += answer.answer;
    line += "\" to ";
  }
  line += where;
  switch (answer.why) {
    case UnusableAnswer::kNotANumber:
      line += " is not a number";
      break;
    case UnusableAnswer::kTooLarge:
      line += " is too large for a float";
      break;
    case UnusableAnswer::kEnded:
      break;
    case UnusableAnswer::kDecimalComma:
      line += " has a comma in its number: the digits before it were stored, and the rest "
              "was read as further answers";
      writeTextLine(streams.err, streams.err_kind, line);
      return;
    case UnusableAnswer::kMoreBehind:
      line += " has more behind its number: " + answer.number +
              " was stored, and the rest was read as further answers";
      writeTextLine(streams.err, streams.err_kind, line);
      return;
    case UnusableAnswer::kCutCharacter:
      line += ": its last byte was left out";
      break;
  }
  line += "; the remaining objects were passed unchanged";
  writeTextLine(streams.err, streams.err_kind, line);
}

}  // namespace

int runFrame(const std::vector<std::filesystem::path>& arguments, ProgramStreams& streams) {
  std::ostream& out = streams.out;
  const std::string first = arguments.empty() ? std::string() : argumentText(arguments[0]);
  if (first == "--version") return writeVersion(out, kProgram);
  showBanner(out);
  if (arguments.empty() || first == "--help" || first == "-h") {
    showUsage(out);
    return kExitSuccess;
  }

  const std::filesystem::path& input_path = arguments.front();
  LevelImage image;
  SystemError error;
  if (!load(input_path, &image, &error)) {
    showError(streams, input_path, loadFailureText(error));
    return kExitFailure;
  }
  if (!hasLevelHeader(image)) {
    showError(streams, input_path, "is not a valid level file!");
    return kExitFailure;
  }
  // Found now, not after the user has made every edit.
  const std::filesystem::path output_path = outputPathFor(input_path);
  // The walk's dialogue has no place for a warning about the older output's
  // other names: they are told nowhere.
  std::uint64_t links = 0;
  if (!checkCanSave(output_path, OutputName::kDerived, image.length, nullptr, nullptr, &links,
                    &error)) {
    showError(streams, output_path, checkFailureText(error));
    return kExitFailure;
  }

  // From here on an interruption tells how many changes it drops; nothing
  // shows before it comes.
  NoteOnInterrupt note;
  int changes = 0;
  const std::optional<UnusableAnswer> unusable =
      reviewWalk(image, streams.in, out, streams.out_kind, [&] {
        ++changes;
        note.set(visibleUnicode(droppedChangesNote(changes, output_path), streams.err_kind));
      });

  writeLine(out, {"WARNING: This output file may not work with Airfix Dogfighter!"});
  writeLine(out, {" You have to successfully load&save it at least once in the "
                  "game's Level Editor before anything else!"});
  writeSavingLine(out, streams.out_kind, output_path);
  int status = kExitSuccess;
  // The output's lock, which plaxit-set's runs take to compare the output
  // with the level and save it in one step: held from the look at the
  // older output to the save, so that none of them writes it in between.
  // Past the wait, plaxit saves all the same.
  LockedFile lock;
  const bool locked =
      lockOutput(output_path, OutputName::kDerived, input_path, kOutputWait, &lock, &error);
  if (locked) lock.replaces = Replaces::kAnyFile;
  // Replaced, whatever it holds, as plaxit always replaced it; but kept
  // first where it holds changes that this run does not carry.
  std::filesystem::path kept;
  SystemError backup_error;
  const bool holds_others =
      holdsChangesNotCarried(output_path, input_path, bytesAt(image, 0, image.length),
                             static_cast<std::size_t>(image.length));
  const bool backed_up = holds_others && keepNumberedBackup(output_path, &kept, &backup_error);
  // A name made from the level's: a link planted there is replaced, and
  // what it names is left alone.
  const SaveResult saved =
      save(std::move(image), output_path, OutputName::kDerived, locked ? &lock : nullptr);
  note.set(std::string_view());
  if (saved.outcome != CommitResult::kSaved) {
    showError(streams, output_path, saveFailureText(saved));
    status = kExitFailure;
  }
  if (saved.written()) {
    streams.saved_output = output_path;
    if (saved.facts.replaced_link)
      writeFileError(streams, kProgram, output_path, kReplacedLinkText);
  }
  if (holds_others && !backed_up) {
    writeFileError(streams, kProgram, output_path,
                   "held changes that this run did not make, which could not be kept: " +
                       backup_error.reason);
    status = kExitFailure;
  } else if (backed_up) {
    writeFileError(streams, kProgram, output_path,
                   "held changes that this run did not make: the older file is kept as " +
                       pathText(kept));
  }
  if (unusable) {
    showUnusableAnswer(streams, *unusable);
    status = kExitFailure;
  }
  return status;
}

}  // namespace plaxit
