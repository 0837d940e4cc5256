#include "console/program_messages.h"

#include "console/console_lines.h"
#include "console/exit_status.h"

namespace plaxit {

std::string argumentText(const std::filesystem::path& argument) {
  const std::u8string text = argument.u8string();
  return std::string(text.begin(), text.end());
}

void writeFileError(std::ostream& err, std::string_view program,
                    const std::filesystem::path& path, std::string_view message) {
  std::string before(program);
  before += ": ";
  std::string after = ": ";
  after += message;
  writePathLine(err, before, path, after);
}

int usageError(std::ostream& err, std::string_view program, std::string_view message) {
  writeLine(err, {program, ": ", message});
  writeLine(err, {"Try '", program, " --help'."});
  return kExitUsage;
}

int writeVersion(std::ostream& out, std::string_view program) {
  writeLine(out, {program, " ", PLAXIT_VERSION});
  return kExitSuccess;
}

}  // namespace plaxit
