// plaxit-list: shows the object records of a level file, one a line. The
// entry point only binds the console to the program.
#include <iostream>

#include "console/closing_pause.h"
#include "console/list_program.h"
#include "platform/platform.h"

int main(int argc, char** argv) {
  const int status = plaxit::listProgram(plaxit::commandLineArguments(argc, argv),
                                         std::cout, std::cerr,
                                         plaxit::standardOutputKind());
  plaxit::pauseBeforeClosing(plaxit::consoleFacts(), std::cout);
  return status;
}
