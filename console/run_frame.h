// The run frame: the order of one run of plaxit, from the banner to the
// saved output file, and the only place that decides how a run ends.
#ifndef PLAXIT_CONSOLE_RUN_FRAME_H_
#define PLAXIT_CONSOLE_RUN_FRAME_H_

#include <filesystem>
#include <istream>
#include <ostream>
#include <vector>

#include "console/level_text.h"

namespace plaxit {

// Runs plaxit on the command-line `arguments` (those behind the program's
// name): prints the banner, then the usage text when no level file is
// named; otherwise loads the level file named by the first argument
// (further arguments are ignored), rejects it unless it has the level
// header, makes sure its output file can be saved, runs the review walk on
// it with answers from `in`, prints the closing warnings and saves the
// edited copy to the path with ".plaxed" appended. Displays go to `out`,
// shown for an `out_kind` output; error texts to `err`. Never writes the
// level file itself.
// Returns the exit status: 0 on success, for the usage text and for a file
// without the level header; 1 when the level file cannot be read or the
// output file cannot be saved (then no output file is created or changed).
int runFrame(const std::vector<std::filesystem::path>& arguments,
             std::istream& in, std::ostream& out, std::ostream& err,
             OutputKind out_kind);

}  // namespace plaxit

#endif  // PLAXIT_CONSOLE_RUN_FRAME_H_
