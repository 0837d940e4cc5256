/*
 * Builds the lines a program prints about itself and its errors, each led by the program's name.
 * Error lines go to streams.err; usageError builds on writeError and returns kExitUsage, as
 * writeVersion returns kExitSuccess, so a caller can end with its result directly.
 */
#include "console/program_messages.h"

#include "console/console_lines.h"
#include "console/exit_status.h"

namespace plaxit {

std::string argumentText(const std::filesystem::path& argument) {
  // u8string() gives UTF-8 as char8_t, which does not convert to std::string by itself, so the
  // bytes are copied over one by one.
  const std::u8string text = argument.u8string();
  return std::string(text.begin(), text.end());
}

std::string inQuotes(std::string_view text) {
  // Built by appending: g++ 12 warns falsely (-Wrestrict) about a literal
  // added to a string.
  std::string shown = "'";
  shown += text;
  shown += '\'';
  return shown;
}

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
