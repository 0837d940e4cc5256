// Reading a companion program's command line in the manner of common console
// tools; more in command_line.h.
#include "cli/command_line.h"

#include <utility>

#include "cli/exit_status.h"
#include "cli/level_loading.h"
#include "cli/program_messages.h"
#include "platform/file_identity.h"
#include "text/ascii_case.h"
#include "text/quoted_text.h"

namespace plaxit {

// Sorts a program's arguments into options and operands, then settles the calls that end at once.
// readCommandLine() fills the CommandLine, readProgramCall() wraps it and answers help and
// version, and readLevelAndWord() later takes the operands collected there. Each Option points
// into the caller's table of KnownOption, so that table must outlive the CommandLine. Where an
// optional status is returned, a value ends the program and an empty one lets it go on.
const std::filesystem::path* CommandLine::valueOf(std::string_view long_name) const {
  const std::filesystem::path* value = nullptr;
  // Runs to the end instead of stopping at the first match, so "-o a -o b" yields b. The pointer
  // returned leads into `options` and may dangle once another option is added.
  for (const Option& option : options)
    if (option.known->long_name == long_name) value = &option.value;
  return value;
}

bool CommandLine::has(std::string_view long_name) const {
  for (const Option& option : options)
    if (option.known->long_name == long_name) return true;
  return false;
}

// One pass from left to right. `*line` is not cleared first, and after a false return it still
// holds what was read before the fault.
bool readCommandLine(const std::vector<std::filesystem::path>& arguments,
                     std::span<const KnownOption> known, CommandLine* line,
                     std::string* err) {
  bool options_end = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string text = argumentText(arguments[i]);
    // An empty argument and a lone "-" are shorter than two characters and so count as operands.
    // After "--", even "-o" is one.
    if (options_end || text.size() < 2 || text[0] != '-') {
      line->operands.push_back(arguments[i]);
      continue;
    }
    if (text == "--") {
      options_end = true;
      continue;
    }
    // The value of an option that takes one: glued to it, or the next
    // argument, kept as a path.
    auto takeValue = [&](const KnownOption& option, std::size_t glued_at,
                         std::string_view shown) -> bool {
      // "--output=" gives an empty value, not the next argument.
      const bool long_with_equals = text[1] == '-' && glued_at > 0 && text[glued_at - 1] == '=';
      // `glued_at` equals the text's length when nothing is glued on: "-oFILE" has 2 of 6 and
      // gives "FILE", "-o" has 2 of 2 and turns to the next argument.
      if (glued_at < text.size() || long_with_equals) {
        // Built from char8_t, so the path is read as UTF-8 whatever the system's code page.
        line->options.push_back({&option, std::filesystem::path(
                                            std::u8string(text.begin() + static_cast<std::ptrdiff_t>(glued_at),
                                                          text.end()))});
        return true;
      }
      if (i + 1 >= arguments.size()) {
        *err = "option '" + std::string(shown) + "' needs a value";
        return false;
      }
      // Moves the outer loop's index too, so the value is not read again as an option or operand.
      // It is taken whatever it looks like: "-o --help" names a file "--help".
      line->options.push_back({&option, arguments[++i]});
      return true;
    };
    if (text[1] == '-') {
      // Only the first '=' splits: in "--output=a=b" it stands at 8, the name is the 6 characters
      // from 2, and the value is "a=b".
      const std::size_t equals = text.find('=');
      const std::string name = text.substr(2, equals == std::string::npos ? std::string::npos
                                                                          : equals - 2);
      const KnownOption* found = nullptr;
      // Names must match in full. The test for an empty long name keeps "--=x", whose name is
      // empty, from matching an option that has only a short one.
      for (const KnownOption& option : known)
        if (!option.long_name.empty() && option.long_name == name) found = &option;
      if (found == nullptr) {
        *err = "unknown option " + inQuotes(text);
        return false;
      }
      // Asked before takes_value, so such an option never uses up the next argument. "--csv" and
      // "--csv=" both store an empty path.
      if (found->takes_glued_value) {
        line->options.push_back(
            {found, equals == std::string::npos
                        ? std::filesystem::path()
                        : std::filesystem::path(std::u8string(
                              text.begin() + static_cast<std::ptrdiff_t>(equals + 1),
                              text.end()))});
      } else if (!found->takes_value) {
        if (equals != std::string::npos) {
          *err = "option '--" + name + "' takes no value";
          return false;
        }
        line->options.push_back({found, {}});
      } else if (!takeValue(*found, equals == std::string::npos ? text.size() : equals + 1,
                            "--" + name)) {
        return false;
      }
      continue;
    }
    // Each letter is an option of its own until one takes a value: if only o takes one, "-nofile"
    // is n, then o with "file".
    for (std::size_t at = 1; at < text.size(); ++at) {
      const KnownOption* found = nullptr;
      for (const KnownOption& option : known)
        if (option.short_name != '\0' && option.short_name == text[at]) found = &option;
      if (found == nullptr) {
        *err = "unknown option " + inQuotes(std::string{'-', text[at]});
        return false;
      }
      if (found->takes_value) {
        if (!takeValue(*found, at + 1, std::string("-") + text[at])) return false;
        // The rest of this argument, or the whole next one, has just become the value, so no
        // letters are left to read.
        break;
      }
      line->options.push_back({found, {}});
    }
  }
  return true;
}

// The whole line is read before help is looked for, so a wrong option beside --help still ends as
// a wrong call. With both --help and --version, help wins.
std::optional<int> readProgramCall(const std::vector<std::filesystem::path>& arguments,
                                   std::span<const KnownOption> known,
                                   std::string_view program, std::string_view usage,
                                   ProgramStreams& streams, CommandLine* line) {
  std::string err;
  if (!readCommandLine(arguments, known, line, &err)) return usageError(streams, program, err);
  if (line->has("help")) {
    streams.out << usage << std::flush;
    return kExitSuccess;
  }
  if (line->has("version")) return writeVersion(streams.out, program);
  return std::nullopt;
}

namespace {

// The word must be longer than the extension: "map.svg" counts, a bare ".svg" does not. Upper and
// lower case are alike.
bool endsInFileExtension(std::string_view word) {
  static constexpr std::string_view kExtensions[] = {".level", ".plaxed", ".svg",
                                                     ".html",  ".csv",    ".json"};
  for (std::string_view extension : kExtensions)
    if (word.size() > extension.size() && endsInEitherCase(word, extension)) return true;
  return false;
}

}  // namespace

std::optional<int> readLevelAndWord(const std::vector<std::filesystem::path>& operands,
                                    std::string_view program, std::string_view how_to_write,
                                    ProgramStreams& streams, LevelAndWord* call) {
  if (operands.empty()) return usageError(streams, program, "no level file given");
  // Must come before the count of operands: a path split at its spaces may well give more than
  // two, and would otherwise be refused as too many arguments.
  call->joined_level = joinedLevelPath(operands);
  if (call->joined_level) {
    call->level = operands[0];
    return std::nullopt;
  }
  if (operands.size() > 2)
    return usageError(streams, program,
                      "too many arguments from " + inQuotes(argumentText(operands[2])) +
                          " on; " + std::string(program) + " takes one level at a time");
  call->level = operands[0];
  if (operands.size() == 2) {
    std::string word = argumentText(operands[1]);
    if (refusePathAsWord(word, program, streams)) return kExitUsage;
    FileIdentity identity;
    // Only a notice: the word is stored below all the same. `identity` serves just to learn
    // whether something stands at that path, and its content is not used.
    if (endsInFileExtension(word) || identityAt(operands[1], &identity))
      writeError(streams, program,
                 inQuotes(word) + " is taken as a WORD to search for, not as a file; " +
                     std::string(how_to_write));
    call->word = std::move(word);
  }
  return std::nullopt;
}

// The status of usageError() is dropped here, so a caller that gets true has to end with the usage
// status itself, as readLevelAndWord() does.
bool refusePathAsWord(std::string_view word, std::string_view program,
                      ProgramStreams& streams) {
  if (word.find_first_of("/\\:") == std::string_view::npos) return false;
  std::string message = inQuotes(word);
  message += " looks like a path, not a WORD: ";
  message += program;
  message += " takes one level at a time";
  usageError(streams, program, message);
  return true;
}

}  // namespace plaxit
