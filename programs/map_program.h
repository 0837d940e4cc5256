// plaxit-map: draws every object record of a level file from above, as a
// self-contained SVG file that a web browser shows, so that a player sees
// where the objects stand, finds one by a word, and sees what an edit
// moved. It never changes a level file.
#ifndef PLAXIT_PROGRAMS_MAP_PROGRAM_H_
#define PLAXIT_PROGRAMS_MAP_PROGRAM_H_

#include <filesystem>
#include <vector>

#include "cli/program_streams.h"

namespace plaxit {

// Runs plaxit-map on the command-line `arguments` (those behind the
// program's name): [--plane PLANE] [--from ORIGINAL] [-o FILE] LEVEL [WORD],
// or --help, or --version. The map goes to LEVEL.svg, to FILE, or (-o -)
// to standard output; the line naming the file written goes to standard
// output, errors to standard error.
// Returns 0 on success, 1 when a level cannot be read or the map cannot be
// written, 2 for a wrong call (also an output that is LEVEL or ORIGINAL).
int mapProgram(const std::vector<std::filesystem::path>& arguments, ProgramStreams& streams);

// What standard output is to plaxit-map called with `arguments`: its work
// with -o - (and for --help, --version and a wrong call), a note beside the
// file it writes otherwise. The entry point's frame sets this before the
// program runs.
OutputRole mapOutputRole(const std::vector<std::filesystem::path>& arguments);

}  // namespace plaxit

#endif  // PLAXIT_PROGRAMS_MAP_PROGRAM_H_
