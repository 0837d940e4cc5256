// Tests of reading a companion program's command line in the manner of common
// console tools (cli/command_line.h).
#include "cli/command_line.h"

#include <gtest/gtest.h>

#include "cli/program_messages.h"

namespace plaxit {
namespace {

// The third member says whether an option takes a value. The '\0' gives csv no short letter, so
// these tests reach it only as --csv.
constexpr KnownOption kKnown[] = {
    {'o', "output", true}, {'n', "dry-run", false}, {'q', "quiet", false}, {'\0', "csv", true}};

// Puts options first, in brackets, then each operand behind a space, so "-n a -q 1" reads
// "[dry-run][quiet] a 1". How options and operands were mixed on the line is not kept.
std::string shown(const CommandLine& line) {
  std::string text;
  for (const auto& option : line.options) {
    text += "[" + std::string(option.known->long_name);
    if (option.known->takes_value) text += "=" + argumentText(option.value);
    text += "]";
  }
  for (const auto& operand : line.operands) text += " " + argumentText(operand);
  return text;
}

// A short option's value is the rest of its argument or, with nothing left there, the next
// argument whatever it looks like: "-no out" gives output=out and "-o -n" gives output=-n. A lone
// "-" is an operand, and after "--" everything is.
TEST(CommandLineTest, ReadsOptionsAsConsoleToolsDo) {
  static const struct {
    std::vector<std::string> args;
    const char* read;
  } cases[] = {
      {{"a", "1", "x=2"}, " a 1 x=2"},
      {{"-n", "a", "-q", "1"}, "[dry-run][quiet] a 1"},
      {{"-nq", "a"}, "[dry-run][quiet] a"},
      {{"-o", "out", "a"}, "[output=out] a"},
      {{"-oout", "a"}, "[output=out] a"},
      {{"-no", "out", "a"}, "[dry-run][output=out] a"},
      {{"--output", "out", "a"}, "[output=out] a"},
      {{"--output=out", "a"}, "[output=out] a"},
      {{"--output=", "a"}, "[output=] a"},
      {{"--csv=-", "a"}, "[csv=-] a"},
      {{"-o", "-n", "a"}, "[output=-n] a"},
      {{"a", "--", "-n", "--x"}, " a -n --x"},
      {{"-", "a"}, " - a"},
  };
  for (const auto& c : cases) {
    CommandLine line;
    std::string err;
    ASSERT_TRUE(readCommandLine({c.args.begin(), c.args.end()}, kKnown, &line, &err)) << err;
    EXPECT_EQ(c.read, shown(line));
  }
}

// Messages keep the spelling that was used, and a group of letters names just the bad one: "-nx"
// reports '-x'. A number with a minus, such as "-2", is read as an option too.
TEST(CommandLineTest, RefusesWrongCalls) {
  static const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"--cvs", "a"}, "unknown option '--cvs'"},
      {{"-x"}, "unknown option '-x'"},
      {{"-nx"}, "unknown option '-x'"},
      {{"-2"}, "unknown option '-2'"},
      {{"a", "-o"}, "option '-o' needs a value"},
      {{"--output"}, "option '--output' needs a value"},
      {{"--quiet=yes"}, "option '--quiet' takes no value"},
  };
  for (const auto& c : cases) {
    CommandLine line;
    std::string err;
    EXPECT_FALSE(readCommandLine({c.args.begin(), c.args.end()}, kKnown, &line, &err));
    EXPECT_EQ(c.message, err);
  }
}

}  // namespace
}  // namespace plaxit
