// plaxit-list: shows the object records of a level file, one a line,
// numbered in the order plaxit's walk shows them, so that a user can find
// an object at a glance, or by a word, and change it with plaxit-set; or
// writes them as CSV for a spreadsheet or as JSON for scripts. It never
// writes a file.
#ifndef PLAXIT_PROGRAMS_LIST_PROGRAM_H_
#define PLAXIT_PROGRAMS_LIST_PROGRAM_H_

#include <filesystem>
#include <vector>

#include "cli/program_streams.h"

namespace plaxit {

// Runs plaxit-list on the command-line `arguments` (those behind the
// program's name): [--csv[=semicolon] | --json] LEVEL [WORD], or --help,
// or --version. The listing goes to standard output, errors to standard
// error.
// Returns, as grep does, 0 when it lists a record (or lists a level without
// a WORD), 1 when the WORD matches no record, 2 for every error: a wrong
// call, or a level that cannot be read or has no level header.
int listProgram(const std::vector<std::filesystem::path>& arguments, ProgramStreams& streams);

}  // namespace plaxit

#endif  // PLAXIT_PROGRAMS_LIST_PROGRAM_H_
