// What the companion programs (plaxit-list, plaxit-set) share about their
// command lines and messages, in the manner of common console tools:
// "--help" prints the usage on standard output and ends with status 0; a
// wrong call prints a message and the usage on standard error and ends
// with status 2; other errors name the program and the file.
#ifndef PLAXIT_CONSOLE_PROGRAM_ARGUMENTS_H_
#define PLAXIT_CONSOLE_PROGRAM_ARGUMENTS_H_

#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>

#include "level/level_image.h"

namespace plaxit {

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

// An argument as text: the bytes given on POSIX, UTF-8 on Windows.
std::string argumentText(const std::filesystem::path& argument);

// Writes "PROGRAM: PATH: MESSAGE" and a line break to `err`.
void writeFileError(std::ostream& err, std::string_view program,
                    const std::filesystem::path& path, std::string_view message);

// Loads the level file at `path` into `*image` as the companions do: a file
// that cannot be read or has no level header is an error. Returns false
// after writing the error to `err`.
bool loadLevel(std::string_view program, const std::filesystem::path& path,
               LevelImage* image, std::ostream& err);

// Writes "PROGRAM: MESSAGE", then `usage`, to `err`; returns kExitUsage.
int usageError(std::ostream& err, std::string_view program,
               std::string_view message, std::string_view usage);

}  // namespace plaxit

#endif  // PLAXIT_CONSOLE_PROGRAM_ARGUMENTS_H_
