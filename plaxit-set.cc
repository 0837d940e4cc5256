// plaxit-set: changes object records of a level file from the command
// line. The entry point only binds the console to the program.
#include <iostream>

#include "console/closing_pause.h"
#include "console/set_program.h"
#include "platform/platform.h"

int main(int argc, char** argv) {
  const int status = plaxit::setProgram(plaxit::commandLineArguments(argc, argv),
                                        std::cout, std::cerr,
                                        plaxit::standardOutputKind());
  plaxit::pauseBeforeClosing(plaxit::consoleFacts(), std::cout);
  return status;
}
