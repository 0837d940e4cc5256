// plaxit-set's command line: its usage text and options, and the call read
// from them: the level, where the edited copy goes, and where the changes
// come from.
#ifndef PLAXIT_PROGRAMS_SET_CALL_H_
#define PLAXIT_PROGRAMS_SET_CALL_H_

#include <filesystem>
#include <optional>
#include <vector>

#include "changes/change_sources.h"
#include "changes/edited_level.h"
#include "cli/program_streams.h"

namespace plaxit {

// The program's name, as its messages give it.
extern const char kSetProgram[];

struct SetCall {
  // The level and the output: OUTPUT of -o, LEVEL.plaxed without it, or
  // for --again LEVEL.plaxed as both.
  LevelTarget target;
  // The user named the output (-o, --again), so meant it: no guard of an
  // older output's changes.
  bool output_named = false;
  ChangeSource source;
  bool dry_run = false;
  bool quiet = false;
  bool force = false;
  bool wide = false;
};

// Reads plaxit-set's command line `arguments` (those behind the program's
// name) into `*call`. Returns the exit status to end with at once (--help,
// --version, or a wrong call after its message), or nothing to go on.
[[nodiscard]] std::optional<int> readSetCall(const std::vector<std::filesystem::path>& arguments,
                                             ProgramStreams& streams, SetCall* call);

}  // namespace plaxit

#endif  // PLAXIT_PROGRAMS_SET_CALL_H_
