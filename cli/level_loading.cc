// Loading the level file that a companion program works on, and telling what
// the check before a save and the save itself came to; more in level_loading.h.
#include "cli/level_loading.h"

#include <sstream>
#include <string>
#include <system_error>

#include "cli/console_lines.h"
#include "cli/exit_status.h"
#include "cli/program_messages.h"

namespace plaxit {

// Loads a level through a memory mapping and puts what can go wrong around loading and saving into
// one-line messages for the user. loadLevel() gets its fault settings from mappedLoad() and may be
// handed the path that joinedLevelPath() found, to hint at missing quotes. checkOutput() belongs
// before a save and reportSave() after it. When one of these reports failure, its message has
// already been written, so callers need only end with a status.
bool loadLevel(std::string_view program, const std::filesystem::path& path, bool changeable,
               int fault_status, LevelImage* image, ProgramStreams& streams,
               const std::optional<std::filesystem::path>& joined) {
  const MappedLoad how = mappedLoad(program, path, true, changeable, fault_status, streams);
  SystemError error;
  if (!loadMapped(path, how, image, &error)) {
    writeFileError(streams, program, path, loadFailureText(error));
    // The hint follows a failed load only, as a second line after the reason.
    if (joined)
      writePathLine(streams.err, streams.err_kind,
                    std::string(program) + ": put quotes around a path with spaces: \"",
                    *joined, "\"");
    return false;
  }
  // The image is already loaded when this check fails, so a false return does not mean that
  // `*image` is empty.
  if (!hasLevelHeader(*image)) {
    writeFileError(streams, program, path,
                   "is not a level file: it does not start with " + std::string(kLevelHeader));
    return false;
  }
  return true;
}

// The caller picks `fault_status` because programs differ in the status they give for an error.
MappedLoad mappedLoad(std::string_view program, const std::filesystem::path& path,
                      bool is_level, bool changeable, int fault_status,
                      const ProgramStreams& streams) {
  MappedLoad how;
  how.changeable = changeable;
  how.fault_status = fault_status;
  // The line as writeFileError() writes it, made now: the fault handler
  // only writes what it is given.
  std::ostringstream line;
  // Written into a string but with the terminal kind of standard error, so the path is made
  // visible as it must be where the message will appear.
  writePathLine(line, streams.err_kind, std::string(program) + ": ", path,
                is_level ? ": the level file changed while it was read"
                         : ": the file changed while it was read");
  how.fault_message = line.str();
  return how;
}

// Gives a path only when the first operand names nothing and some join of it with those behind it
// names a file.
std::optional<std::filesystem::path> joinedLevelPath(
    std::span<const std::filesystem::path> operands) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // symlink_status() does not follow links, so even a dangling link counts as something there and
  // ends the attempt.
  if (operands.size() < 2 ||
      fs::symlink_status(operands[0], ec).type() != fs::file_type::not_found)
    return std::nullopt;
  // No file has a longer path (Windows' limit; POSIX systems' is shorter):
  // the joins stop there, so thousands of operands cost no more.
  constexpr std::size_t kLongestPath = 32767;
  // Joined in the system's own path characters, so no letter is lost in a conversion.
  fs::path::string_type joined = operands[0].native();
  for (std::size_t i = 1; i < operands.size() && joined.size() < kLongestPath; ++i) {
    joined += static_cast<fs::path::value_type>(' ');
    joined += operands[i].native();
    // For "my", "old", "map.level" this tries "my old", then "my old map.level"; the first that
    // exists and is no folder wins. The error code keeps a failed look-up from throwing.
    const fs::file_status status = fs::status(fs::path(joined), ec);
    if (fs::exists(status) && !fs::is_directory(status)) return fs::path(joined);
  }
  return std::nullopt;
}

bool checkOutput(std::string_view program, const std::filesystem::path& output,
                 OutputName name, std::int64_t size, const File* copied_from,
                 const LockedFile* replacing, ProgramStreams& streams) {
  SystemError error;
  std::uint64_t links = 0;
  if (!checkCanSave(output, name, size, copied_from, replacing, &links, &error)) {
    writeFileError(streams, program, output, checkFailureText(error));
    return false;
  }
  // A warning only: the check has passed, and the result stays true.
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
  // Set as soon as the file is written, before the warnings, so it holds even when the status
  // returned below is a failure.
  streams.saved_output = output;
  const SaveFacts& facts = result.facts;
  // Warnings about owner, group or a replaced link leave the exit status alone.
  if (!facts.owner_kept || !facts.group_kept)
    writeFileError(streams, program, output,
                   std::string("warning: the older file's ") +
                       (!facts.owner_kept && !facts.group_kept ? "owner and group"
                        : !facts.owner_kept                   ? "owner"
                                                              : "group") +
                       " could not be given to the new file, which is yours");
  if (facts.replaced_link) writeFileError(streams, program, output, kReplacedLinkText);
  // The new file is in place here, yet the run ends with kExitFailure, since only kSaved counts as
  // success.
  if (result.outcome == CommitResult::kSavedNotDurable)
    writeFileError(streams, program, output, saveFailureText(result));
  return result.outcome == CommitResult::kSaved ? kExitSuccess : kExitFailure;
}

}  // namespace plaxit
