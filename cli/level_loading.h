// Loading the level file that a companion program works on, and telling
// what the check before a save and the save itself came to.
#ifndef PLAXIT_CLI_LEVEL_LOADING_H_
#define PLAXIT_CLI_LEVEL_LOADING_H_

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>

#include "cli/program_streams.h"
#include "level/level_image.h"
#include "platform/save/careful_save.h"
#include "platform/save/file_lock.h"

namespace plaxit {

// Loads the level file at `path` into `*image`, mapped (see loadMapped()),
// for a program that reads it or, with `changeable`, changes a few of its
// bytes and saves it (changes/edited_level.h). A file that cannot be read
// or has no level header is an error: returns false after writing the error,
// naming `program` and the file, to standard error; with `joined` (see
// joinedLevelPath()), a second line tells to put quotes around it. Should
// the file shrink while it is mapped, a read of the lost part writes
// "PROGRAM: PATH: the level file changed while it was read" and ends the
// process with `fault_status`.
[[nodiscard]] bool loadLevel(std::string_view program, const std::filesystem::path& path,
                             bool changeable, int fault_status, LevelImage* image,
                             ProgramStreams& streams,
                             const std::optional<std::filesystem::path>& joined = std::nullopt);

// How a companion maps a file it reads (see loadMapped()): with
// `changeable` pages, and, should the file shrink while it is mapped, a
// read of the lost part writes "PROGRAM: PATH: the level file changed
// while it was read" (or "the file" for a file that is no level) and ends
// the process with `fault_status`.
MappedLoad mappedLoad(std::string_view program, const std::filesystem::path& path,
                      bool is_level, bool changeable, int fault_status,
                      const ProgramStreams& streams);

// A LEVEL path that the shell split at its spaces, as cmd does with a path
// typed or dropped without quotes: when `operands[0]` names nothing and
// joining it with the operands behind it by single spaces names a file (the
// fewest operands that do), that joined path; otherwise nothing.
std::optional<std::filesystem::path> joinedLevelPath(
    std::span<const std::filesystem::path> operands);

// Checks before any work that a save of `size` bytes to `output`, a name
// of `name`'s kind, can work (see checkCanSave(), also for `copied_from`).
// Returns false after writing the error, naming `program` and the file, to
// standard error; warns when an older file there has other names (hard
// links), which the new file will not have.
[[nodiscard]] bool checkOutput(std::string_view program, const std::filesystem::path& output,
                               OutputName name, std::int64_t size, const File* copied_from,
                               const LockedFile* replacing, ProgramStreams& streams);

// The line that follows "PROGRAM: OUTPUT: " when a save replaced a symbolic
// link at the output's name instead of the file it names.
inline constexpr char kReplacedLinkText[] =
    "was a symbolic link: the new file replaced the link, not the file it named";

// Tells on standard error what a save of `output` came to, naming
// `program`: the error of a save that did not end kSaved, the owner or
// group of the older file that the new file could not keep, and a symbolic
// link that the new file replaced. Once the file is in place, sets
// `streams.saved_output`: an interruption from then on ends nothing, and
// runProgram() tells it. Returns the exit status: kExitSuccess for kSaved,
// otherwise kExitFailure.
[[nodiscard]] int reportSave(std::string_view program, const std::filesystem::path& output,
                             const SaveResult& result, ProgramStreams& streams);

}  // namespace plaxit

#endif  // PLAXIT_CLI_LEVEL_LOADING_H_
