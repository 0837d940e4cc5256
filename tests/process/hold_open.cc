// A program that holds a file open the way most programs hold a document:
// through the C library, which on Windows shares reading and writing with
// other programs but not deleting. It opens the file named by its argument
// for appending, says "open" on standard output, and closes the file when
// a line arrives on standard input. For the tests of the early check.
#include <fstream>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  std::ofstream file(argv[1], std::ios::app | std::ios::binary);
  if (!file) return 1;
  std::cout << "open" << std::endl;
  std::string line;
  std::getline(std::cin, line);
  return 0;
}
