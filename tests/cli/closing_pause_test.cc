// Tests of the pause at the end of a run that keeps a console window open
// (cli/closing_pause.h).
#include "cli/closing_pause.h"

#include <sstream>

#include <gtest/gtest.h>

namespace plaxit {
namespace {

TEST(ClosingPauseTest, KeepsOnlyAWindowOfItsOwnOpen) {
  static const struct {
    const char* label;
    ConsoleFacts facts;
    bool keep;
  } cases[] = {
      {"started from Explorer", {1, true, true}, true},
      {"started from a console window", {2, true, true}, false},
      {"started by a script in a console window", {3, true, true}, false},
      {"answers from a file", {1, false, true}, false},
      {"output to a file", {1, true, false}, false},
      {"no console at all", {0, false, false}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.keep, keepWindowOpen(c.facts)) << c.label;
    std::ostringstream out;
    if (!c.keep) {
      pauseBeforeClosing(c.facts, out);
      EXPECT_EQ("", out.str()) << c.label;
    }
  }
}

}  // namespace
}  // namespace plaxit
