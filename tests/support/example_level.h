// The bundled example level, for tests that show what a user sees on it.
#ifndef PLAXIT_TESTS_SUPPORT_EXAMPLE_LEVEL_H_
#define PLAXIT_TESTS_SUPPORT_EXAMPLE_LEVEL_H_

#include <string>

#include "tests/support/temp_dir.h"

namespace plaxit::testing {

// PLAXIT_EXAMPLES names the examples folder; the test build defines it.
inline std::string exampleLevel() { return readFile(PLAXIT_EXAMPLES "/dock.level"); }

}  // namespace plaxit::testing

#endif  // PLAXIT_TESTS_SUPPORT_EXAMPLE_LEVEL_H_
