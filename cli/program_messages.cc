// The messages of the companion programs (plaxit-list, plaxit-set, plaxit-map),
// in the manner of common console tools; more in program_messages.h.
#include "cli/program_messages.h"

#include "cli/console_lines.h"
#include "cli/exit_status.h"

namespace plaxit {

std::string argumentText(const std::filesystem::path& argument) {
  // u8string() gives char8_t units, which std::string does not take directly, so the bytes are
  // copied one by one with their values unchanged.
  const std::u8string text = argument.u8string();
  return std::string(text.begin(), text.end());
}

// The path goes to writePathLine() as a path between two pieces of text, so how it is shown on
// `err_kind` is decided there.
void writeFileError(ProgramStreams& streams, std::string_view program,
                    const std::filesystem::path& path, std::string_view message) {
  std::string before(program);
  before += ": ";
  std::string after = ": ";
  after += message;
  writePathLine(streams.err, streams.err_kind, before, path, after);
}

void writeError(ProgramStreams& streams, std::string_view program, std::string_view message) {
  std::string line(program);
  line += ": ";
  line += message;
  writeTextLine(streams.err, streams.err_kind, line);
}

// The message may quote arguments, so it goes through writeError() with the kind of the output;
// the hint holds just the program's name and fixed text.
int usageError(ProgramStreams& streams, std::string_view program, std::string_view message) {
  writeError(streams, program, message);
  writeLine(streams.err, {"Try '", program, " --help'."});
  return kExitUsage;
}

int writeVersion(std::ostream& out, std::string_view program) {
  writeLine(out, {program, " ", PLAXIT_VERSION});
  return kExitSuccess;
}

}  // namespace plaxit
