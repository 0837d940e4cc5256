// The run frame: the order of one run of plaxit, from the banner to the
// saved output file, and the only place that decides how a run ends.
#ifndef PLAXIT_PROGRAMS_RUN_FRAME_H_
#define PLAXIT_PROGRAMS_RUN_FRAME_H_

#include <filesystem>
#include <vector>

#include "cli/program_streams.h"

namespace plaxit {

// Runs plaxit on the command-line `arguments` (those behind the program's
// name): prints the banner, then the usage text when no level file is
// named (or for --help and -h); otherwise loads the level file named by the
// first argument (further arguments are ignored), rejects it unless it has
// the level header, makes sure its output file can be saved, runs the
// review walk on it with answers from `streams.in`, prints the closing
// warnings and saves the edited copy to the path with ".plaxed" appended.
// Displays go to `streams.out`, error texts to `streams.err`. Never writes
// the level file itself. --version prints "plaxit VERSION" alone.
// Returns the exit status: 0 on success and for the usage text; 1 when the
// level file cannot be read or has no level header (then no output file is
// created or changed), when the output file cannot be saved, or when an
// answer could not be used as it was meant (the output is written all the
// same, as the walk left it, and a line on `streams.err` says which answer).
int runFrame(const std::vector<std::filesystem::path>& arguments, ProgramStreams& streams);

}  // namespace plaxit

#endif  // PLAXIT_PROGRAMS_RUN_FRAME_H_
