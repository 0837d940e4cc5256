// plaxit-set: changes object records of a level file from the command
// line. The entry point only binds the console to the program.
#include "cli/exit_status.h"
#include "cli/program_main.h"
#include "programs/set_program.h"

int main(int argc, char** argv) {
  return plaxit::runProgram("plaxit-set", plaxit::setProgram, plaxit::OutputRole::kWorkIsAFile,
                            plaxit::kExitFailure, argc, argv);
}
