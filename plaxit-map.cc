// plaxit-map: draws the object records of a level file from above as an
// SVG file. The entry point only binds the console to the program.
#include "cli/exit_status.h"
#include "programs/map_program.h"
#include "cli/program_main.h"

int main(int argc, char** argv) {
  // Its work is standard output with -o -, and a file otherwise: the frame
  // asks the program which, from its call, before it runs.
  return plaxit::runProgram("plaxit-map", plaxit::mapProgram, plaxit::mapOutputRole,
                            plaxit::kExitFailure, argc, argv);
}
