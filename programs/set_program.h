// plaxit-set: changes object records of a level file by the numbers that
// plaxit-list shows, from the command line or from a spreadsheet, and
// writes the edited copy through the same safe save as plaxit, so that
// objects can be moved from a script or a batch file.
#ifndef PLAXIT_PROGRAMS_SET_PROGRAM_H_
#define PLAXIT_PROGRAMS_SET_PROGRAM_H_

#include <filesystem>
#include <vector>

#include "cli/program_streams.h"

namespace plaxit {

// Runs plaxit-set on the command-line `arguments` (those behind the
// program's name):
//   [-o OUTPUT] [-n] [-q] LEVEL N EDIT... [N EDIT...]
//   [-o OUTPUT] [-n] [-q] --csv FILE LEVEL
// or --help, or --version. EDIT is FIELD=VALUE, FIELD+=VALUE or
// FIELD-=VALUE. Every argument (and every row of the CSV) is checked
// before any byte changes; the edits then apply in order, and the image is
// saved to OUTPUT (LEVEL.plaxed without -o; LEVEL itself only when named).
// Each changed record's line before and after, and the output file's name,
// go to standard output (nothing with -q); warnings and errors to standard
// error. With -n nothing is written.
// Returns 0 on success, 1 when the level cannot be read or the output
// cannot be saved, 2 for a wrong call or an edit that cannot apply (then
// no file is written).
int setProgram(const std::vector<std::filesystem::path>& arguments, ProgramStreams& streams);

}  // namespace plaxit

#endif  // PLAXIT_PROGRAMS_SET_PROGRAM_H_
