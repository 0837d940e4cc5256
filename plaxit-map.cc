// plaxit-map: draws the object records of a level file from above as an
// SVG file. The entry point only binds the console to the program.
#include <iostream>

#include "console/closing_pause.h"
#include "console/map_program.h"
#include "platform/platform.h"

int main(int argc, char** argv) {
  const int status =
      plaxit::mapProgram(plaxit::commandLineArguments(argc, argv), std::cout, std::cerr);
  plaxit::pauseBeforeClosing(plaxit::consoleFacts(), std::cout);
  return status;
}
