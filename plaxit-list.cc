// plaxit-list: shows the object records of a level file, one a line. The
// entry point only binds the console to the program.
#include "cli/exit_status.h"
#include "programs/list_program.h"
#include "cli/program_main.h"

int main(int argc, char** argv) {
  return plaxit::runProgram("plaxit-list", plaxit::listProgram,
                            plaxit::OutputRole::kWorkIsTheOutput, plaxit::kExitListError,
                            argc, argv);
}
