// plaxit: moves objects in Airfix Dogfighter level files. The entry point
// only binds the console to the run frame.
#include "console/exit_status.h"
#include "console/program_main.h"
#include "console/run_frame.h"

int main(int argc, char** argv) {
  return plaxit::runProgram("plaxit", plaxit::runFrame, plaxit::OutputRole::kWorkIsAFile,
                            plaxit::kExitFailure, argc, argv);
}
