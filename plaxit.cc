// plaxit: moves objects in Airfix Dogfighter level files. The entry point
// only binds the console to the run frame.
#include <iostream>

#include "console/run_frame.h"

int main(int argc, char** argv) {
  return plaxit::runFrame(argc, argv, std::cin, std::cout, std::cerr);
}
