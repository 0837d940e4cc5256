// The run frame: the order of one run of plaxit, from the banner to the
// saved output file, and the only place that decides how a run ends.
#ifndef PLAXIT_CONSOLE_RUN_FRAME_H_
#define PLAXIT_CONSOLE_RUN_FRAME_H_

#include <istream>
#include <ostream>

namespace plaxit {

// Runs plaxit on the command line `argv[0..argc)`: prints the banner, then
// the usage text when no level file is named; otherwise loads the level
// file named by argv[1] (further arguments are ignored), rejects it unless
// it has the level header, runs the review walk on it with answers from
// `in`, prints the closing warnings and writes the edited copy to the path
// with ".plaxed" appended. Displays go to `out`, error texts to `err`.
// Never writes the level file itself.
// Returns the exit status: 0 on success, for the usage text and for a file
// without the level header; 1 when the level file cannot be read or the
// output file cannot be written (then no output file is created or
// changed).
int runFrame(int argc, const char* const* argv, std::istream& in,
             std::ostream& out, std::ostream& err);

}  // namespace plaxit

#endif  // PLAXIT_CONSOLE_RUN_FRAME_H_
