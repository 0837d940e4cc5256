// plaxit-set's guard for chains of calls: the edited copy LEVEL.plaxed that
// an earlier call wrote may hold edits that the level itself has not, and
// a call that writes LEVEL.plaxed anew from LEVEL would drop them without
// a word. Before such a call writes, the old copy is compared with the
// level, under a lock that the save keeps; where they differ in a byte
// that this call does not write, or nudges from the level's value, the
// call stops and names the objects that hold the difference.
#ifndef PLAXIT_CHANGES_OUTPUT_CHAIN_H_
#define PLAXIT_CHANGES_OUTPUT_CHAIN_H_

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "changes/change_list.h"
#include "changes/edited_level.h"
#include "cli/program_streams.h"
#include "level/level_image.h"
#include "level/record_scan.h"

namespace plaxit {

// What the old output holds that the call would drop: empty when nothing;
// else "its length is 120 bytes, the level's 96", or "objects 2 and 5
// differ from the level", naming bytes outside every object by offset.
// `records` are every object of `level` as loaded, in walk order; `written`
// the bytes the call writes, which may differ freely but where `nudged`: a
// nudge there starts from the level's value, not the old output's.
std::string droppedChanges(const LevelImage& level, std::string_view old_output,
                           const std::vector<FoundRecord>& records,
                           const std::vector<ByteSpan>& written,
                           const std::vector<NudgedBytes>& nudged);

// How a call treats an older output that holds changes the level has not.
enum class OlderChanges {
  kKeep,     // nothing is written, and the ways on are named
  kReplace,  // --force: replaced, with a warning that says what it held
};

// Checks, before any work, where a call that writes `changes` of `level`
// goes (to target.output): a file that can be replaced (see checkOutput()),
// and, unless `output_named` (the user named it, so meant it) or the output
// is the level itself, an older output whose earlier changes the call
// keeps, or replaces as `older` says. The comparison and the save are one
// step for every run that takes the output's lock (see lockOutput()): the
// lock is taken first, waiting up to target.wait, and held in
// level.output_lock until the save, which replaces only the file compared,
// unchanged, or where none stood creates the output and replaces nothing
// that appeared meanwhile. Errors name `program`. Returns the exit status
// to end with, or nothing to go on.
[[nodiscard]] std::optional<int> checkWhereItGoes(std::string_view program,
                                                  const LevelTarget& target, bool output_named,
                                                  OlderChanges older, const Changes& changes,
                                                  EditedLevel& level, ProgramStreams& streams);

}  // namespace plaxit

#endif  // PLAXIT_CHANGES_OUTPUT_CHAIN_H_
