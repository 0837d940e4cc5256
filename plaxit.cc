// plaxit: moves objects in Airfix Dogfighter level files. The entry point
// only binds the console to the run frame.
#include "cli/exit_status.h"
#include "cli/program_main.h"
#include "programs/run_frame.h"

int main(int argc, char** argv) {
  return plaxit::runProgram("plaxit", plaxit::runFrame, plaxit::OutputRole::kWorkIsAFile,
                            plaxit::kExitFailure, argc, argv);
}
