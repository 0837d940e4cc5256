/*
 * Holds what the companion programs share: turning arguments into text, loading a level, and
 * reporting errors. Failures are written to the `err` passed in and handed back as false or an
 * exit status, so the caller decides how to end.
 */
#include "console/program_arguments.h"

#include "console/console_lines.h"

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

bool loadLevel(std::string_view program, const std::filesystem::path& path,
               LevelImage* image, std::ostream& err) {
  std::string reason;
  if (!load(path, image, &reason)) {
    writeFileError(err, program, path, reason);
    return false;
  }
  if (!hasLevelHeader(*image)) {
    writeFileError(err, program, path,
                   "is not a level file: it does not start with FHOU");
    return false;
  }
  return true;
}

int usageError(std::ostream& err, std::string_view program,
               std::string_view message, std::string_view usage) {
  // No line break is added behind `usage`, so the text passed in has to end with its own.
  err << program << ": " << message << '\n' << usage << std::flush;
  return kExitUsage;
}

}  // namespace plaxit
