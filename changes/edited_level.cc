// The level a call changes, from its opening to its save; more in
// edited_level.h.
#include "changes/edited_level.h"

#include <string>
#include <utility>

#include "cli/exit_status.h"
#include "cli/level_loading.h"
#include "cli/program_messages.h"
#include "platform/paths.h"

namespace plaxit {

// Takes a level through opening, changing in memory and saving. openEditedLevel() fills an
// EditedLevel with the lock, image and records, applyChanges() alters that image through the
// records, and saveChanges() consumes the image and puts out the result. The spans handed to
// saveChanges() must cover every byte that was altered, because a mapped image is saved from its
// file plus those spans alone.
std::string lockFailureText(const SystemError& error) {
  return (error.kind == ErrorKind::kLocked ? "is locked: " + error.reason
                                           : loadFailureText(error)) +
         "; nothing was written";
}

bool openEditedLevel(std::string_view program, const LevelTarget& target,
                     ProgramStreams& streams, EditedLevel* level) {
  if (sameFile(target.output, target.level)) {
    SystemError error;
    level->replacing.emplace();
    if (!lockForReplacing(target.output, target.output_name, target.wait, &*level->replacing,
                          &error)) {
      // Names the level's path although the lock was taken through the output's: both lead to the
      // same file here.
      writeFileError(streams, program, target.level, lockFailureText(error));
      return false;
    }
  }
  // Mapped, and changed only in the pages the edits write: the save copies
  // the level file and writes just those bytes over the copy.
  if (!loadLevel(program, target.level, true, kExitFailure, &level->image, streams,
                 target.joined_level))
    return false;
  // Listed once, from the bytes as loaded; the later steps look up their numbers in this list.
  level->records = allRecords(level->image);
  return true;
}

void warnOfInsides(std::string_view program, const std::vector<int>& changed,
                   std::vector<FoundRecord>& records, ProgramStreams& streams) {
  for (int number : changed) {
    const FoundRecord* found = numbered(records, number);
    // `inside` holds the number of the enclosing object, 0 where there is none.
    if (found != nullptr && found->inside != 0)
      writeError(streams, program,
                 "warning: object " + std::to_string(number) + " lies inside object " +
                     std::to_string(found->inside) + ": changing it changes object " +
                     std::to_string(found->inside));
  }
}

bool applyChanges(std::string_view program, const Changes& changes,
                  const std::vector<int>& changed, EditedLevel& level, ProgramStreams& streams) {
  std::string reason;
  for (const RecordEdit& edit : changes.edits) {
    FoundRecord* found = numbered(level.records, edit.number);
    // Stops at the first change that fails, with the earlier ones already in the image, so after
    // false the image must not be saved.
    if (found == nullptr || !applyEdit(edit, found->record, &reason)) {
      writeError(streams, program, edit.source + ": " + reason + "; nothing was written");
      return false;
    }
  }
  // Where a restore and an edit cover the same bytes, the restore wins by coming last.
  for (const RestoreEdit& restore : changes.restores) {
    if (!applyRestore(restore, level.image, &reason)) {
      writeError(streams, program, reason + "; nothing was written");
      return false;
    }
  }
  // Waits until every change is in, so the texts match the final bytes.
  for (int number : changed)
    if (FoundRecord* found = numbered(level.records, number)) rereadTexts(found);
  return true;
}

SaveResult saveChanges(LevelImage image, const std::vector<ByteSpan>& changed,
                       const std::filesystem::path& output, OutputName name,
                       LockedFile* replacing, CopyWays ways) {
  // Without a mapping the whole image is written, and `changed` and `ways` play no part.
  if (!image.bytes.isMapped()) return save(std::move(image), output, name, replacing);
  CopiedFile source{std::move(image.file), std::move(image.bytes),
                    static_cast<std::size_t>(image.length), image.identity};
  // Only the file and the bytes were moved out of `image`, so its permissions can still be read
  // here.
  return saveCopy(std::move(source), changed, image.permissions, output, name, replacing,
                  ways);
}

}  // namespace plaxit
