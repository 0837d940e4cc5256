#include "cli/level_loading.h"

#include <sstream>
#include <string>

#include "cli/exit_status.h"
#include "cli/console_lines.h"
#include "cli/program_messages.h"

namespace plaxit {

namespace {

// Ends loadLevel() and loadLevelMapped(): the error of a failed load, or of
// a file that is no level.
bool checkLoaded(bool loaded, const SystemError& error, std::string_view program,
                 const std::filesystem::path& path, const LevelImage* image,
                 ProgramStreams& streams) {
  if (!loaded) {
    writeFileError(streams, program, path, loadFailureText(error));
    return false;
  }
  if (!hasLevelHeader(*image)) {
    writeFileError(streams, program, path,
                   "is not a level file: it does not start with " + std::string(kLevelHeader));
    return false;
  }
  return true;
}

}  // namespace

bool loadLevel(std::string_view program, const std::filesystem::path& path,
               LevelImage* image, ProgramStreams& streams) {
  SystemError error;
  const bool loaded = load(path, image, &error);
  return checkLoaded(loaded, error, program, path, image, streams);
}

bool loadLevelMapped(std::string_view program, const std::filesystem::path& path,
                     bool changeable, int fault_status, LevelImage* image,
                     ProgramStreams& streams) {
  MappedLoad how;
  how.changeable = changeable;
  how.fault_status = fault_status;
  // The line as writeFileError() writes it, made now: the fault handler
  // only writes what it is given.
  std::ostringstream line;
  writePathLine(line, streams.err_kind, std::string(program) + ": ", path,
                ": the level file changed while it was read");
  how.fault_message = line.str();
  SystemError error;
  const bool loaded = loadMapped(path, how, image, &error);
  return checkLoaded(loaded, error, program, path, image, streams);
}

bool checkOutput(std::string_view program, const std::filesystem::path& output,
                 std::int64_t size, const LockedFile* replacing, ProgramStreams& streams) {
  SystemError error;
  std::uint64_t links = 0;
  if (!checkCanSave(output, size, replacing, &links, &error)) {
    writeFileError(streams, program, output, checkFailureText(error));
    return false;
  }
  if (links > 0)
    writeFileError(streams, program, output,
                   "warning: the file has " + std::to_string(links) +
                       (links == 1 ? " other name (a hard link), which keeps"
                                   : " other names (hard links), which keep") +
                       " the file as it is: the new file gets this name only");
  return true;
}

int reportSave(std::string_view program, const std::filesystem::path& output,
               const SaveResult& result, ProgramStreams& streams) {
  if (!result.written()) {
    writeFileError(streams, program, output, saveFailureText(result));
    return kExitFailure;
  }
  const SaveFacts& facts = result.facts;
  if (!facts.owner_kept || !facts.group_kept)
    writeFileError(streams, program, output,
                   std::string("warning: the older file's ") +
                       (!facts.owner_kept && !facts.group_kept ? "owner and group"
                        : !facts.owner_kept                   ? "owner"
                                                              : "group") +
                       " could not be given to the new file, which is yours");
  if (result.outcome == CommitResult::kSavedNotDurable)
    writeFileError(streams, program, output, saveFailureText(result));
  if (!facts.interruption.empty())
    writeFileError(streams, program, output,
                   "was written; the interruption (" + facts.interruption + ") came after it");
  return result.outcome == CommitResult::kSaved ? kExitSuccess : kExitFailure;
}

}  // namespace plaxit
