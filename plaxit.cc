// plaxit: moves objects in Airfix Dogfighter level files. The entry point
// only binds the console to the run frame.
#include <iostream>

#include "console/closing_pause.h"
#include "console/run_frame.h"
#include "platform/platform.h"

int main(int argc, char** argv) {
  const int status = plaxit::runFrame(plaxit::commandLineArguments(argc, argv),
                                      std::cin, std::cout, std::cerr,
                                      plaxit::standardOutputKind());
  plaxit::pauseBeforeClosing(plaxit::consoleFacts(), std::cout);
  return status;
}
