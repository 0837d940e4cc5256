// plaxit-list: shows the object records of a level file, one a line,
// numbered in the order plaxit's walk shows them, so that a user can find
// an object at a glance, or by a word, and change it with plaxit-set.
// It never writes a file.
#ifndef PLAXIT_CONSOLE_LIST_PROGRAM_H_
#define PLAXIT_CONSOLE_LIST_PROGRAM_H_

#include <filesystem>
#include <ostream>
#include <vector>

#include "console/program_streams.h"

namespace plaxit {

// Runs plaxit-list on the command-line `arguments` (those behind the
// program's name): [--csv] LEVEL [WORD], or --help. The listing goes to
// `out`, shown for an `out_kind` output; errors to `err`.
// Returns 0 on success (also when no record matches), 1 when the level
// file cannot be read or has no level header, 2 for a wrong call.
int listProgram(const std::vector<std::filesystem::path>& arguments, ProgramStreams& streams);

}  // namespace plaxit

#endif  // PLAXIT_CONSOLE_LIST_PROGRAM_H_
