#include "cli/level_loading.h"

#include <string>

#include "cli/exit_status.h"
#include "cli/program_messages.h"

namespace plaxit {

bool loadLevel(std::string_view program, const std::filesystem::path& path,
               LevelImage* image, ProgramStreams& streams) {
  SystemError error;
  if (!load(path, image, &error)) {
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
