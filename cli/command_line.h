// Reading a companion program's command line in the manner of common
// console tools: options may stand before, between and after the operands;
// "--" ends the options; "-" alone is an operand; short options that take
// no value may be bundled (-nq); an option's value follows it (-o FILE,
// -oFILE, --output FILE, --output=FILE).
#ifndef PLAXIT_CLI_COMMAND_LINE_H_
#define PLAXIT_CLI_COMMAND_LINE_H_

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/program_streams.h"

namespace plaxit {

struct KnownOption {
  char short_name;             // '\0' for none
  std::string_view long_name;  // without the dashes; empty for none
  bool takes_value;
  // A value that only --NAME=VALUE gives (--csv=semicolon); without it the
  // value is empty.
  bool takes_glued_value = false;
};

struct CommandLine {
  struct Option {
    const KnownOption* known;
    std::filesystem::path value;  // a path keeps every letter on Windows
  };
  std::vector<Option> options;  // in the order given
  std::vector<std::filesystem::path> operands;

  // The last value given for the option of that long name, or nullptr.
  const std::filesystem::path* valueOf(std::string_view long_name) const;
  bool has(std::string_view long_name) const;
};

// Reads `arguments` by `known` into `*line`. Returns false and sets `*err`
// to the one-line message of a wrong call ("unknown option '--cvs'",
// "option '-o' needs a value").
[[nodiscard]] bool readCommandLine(const std::vector<std::filesystem::path>& arguments,
                                   std::span<const KnownOption> known, CommandLine* line,
                                   std::string* err);

// readCommandLine() for a companion program whose `known` hold "help" and
// "version": a wrong call ends with usageError(), --help with `usage` on
// standard output, --version with writeVersion(). Returns the status to end
// with at once, or nothing when the program goes on with `*line`.
[[nodiscard]] std::optional<int> readProgramCall(
    const std::vector<std::filesystem::path>& arguments, std::span<const KnownOption> known,
    std::string_view program, std::string_view usage, ProgramStreams& streams, CommandLine* line);

// The operands of a companion that reads one level and may filter by a
// word: LEVEL [WORD].
struct LevelAndWord {
  std::filesystem::path level;
  std::optional<std::string> word;
  // A LEVEL split at its spaces, joined again (see joinedLevelPath()).
  std::optional<std::filesystem::path> joined_level;
};

// Reads `operands` as LEVEL [WORD] into `*call`. A wrong call (no level,
// more than two operands, a WORD that looks like a path) ends with
// usageError(): returns its status, or nothing to go on. A LEVEL that the
// shell split at its spaces is no wrong call: the operands behind it are
// left unread, and loading LEVEL then fails with a hint to quote the path.
//
// A WORD that names an existing file, or ends in the extension of a file
// these programs read or write (.level, .plaxed, .svg, .html, .csv, .json),
// is most likely an output whose -o was forgotten: it is still searched for,
// as grep would, and a line on standard error says so and gives
// `how_to_write` ("use -o FILE") as the way to name a file.
[[nodiscard]] std::optional<int> readLevelAndWord(
    const std::vector<std::filesystem::path>& operands, std::string_view program,
    std::string_view how_to_write, ProgramStreams& streams, LevelAndWord* call);

// True when a companion's WORD holds /, \ or :, as a path does: two files
// dropped onto a program must not become a level and a word that matches
// nothing. Then writes the usage error; returns true.
bool refusePathAsWord(std::string_view word, std::string_view program,
                      ProgramStreams& streams);

}  // namespace plaxit

#endif  // PLAXIT_CLI_COMMAND_LINE_H_
