// plaxit-set: changes object records of a level file by the numbers that
// plaxit-list shows, from the command line, and writes the edited copy as
// plaxit does, so that objects can be moved from a script or a batch file.
#ifndef PLAXIT_CONSOLE_SET_PROGRAM_H_
#define PLAXIT_CONSOLE_SET_PROGRAM_H_

#include <filesystem>
#include <ostream>
#include <vector>

#include "console/program_streams.h"

namespace plaxit {

// Runs plaxit-set on the command-line `arguments` (those behind the
// program's name): LEVEL N FIELD=VALUE... [N FIELD=VALUE...], or --help.
// Every argument is checked before any byte changes; the changes then
// apply in argument order, and the image is saved to LEVEL.plaxed. Each
// changed record's line before and after, and the output file's name, go
// to `out`; warnings and errors to `err`.
// Returns 0 on success, 1 when the level cannot be read or the output
// cannot be saved, 2 for a wrong call (then no file is written).
int setProgram(const std::vector<std::filesystem::path>& arguments, ProgramStreams& streams);

}  // namespace plaxit

#endif  // PLAXIT_CONSOLE_SET_PROGRAM_H_
