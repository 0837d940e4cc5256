// The messages of the companion programs (plaxit-list, plaxit-set,
// plaxit-map), in the manner of common console tools: errors name the
// program and the file; a wrong call says what is wrong in one line and
// where to read more; --version prints the name and the version.
#ifndef PLAXIT_CLI_PROGRAM_MESSAGES_H_
#define PLAXIT_CLI_PROGRAM_MESSAGES_H_

#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>

#include "cli/program_streams.h"
#include "text/quoted_text.h"

namespace plaxit {

// An argument as text: the bytes given on POSIX, UTF-8 on Windows.
std::string argumentText(const std::filesystem::path& argument);

// Writes "PROGRAM: PATH: MESSAGE" to standard error.
void writeFileError(ProgramStreams& streams, std::string_view program,
                    const std::filesystem::path& path, std::string_view message);

// Writes "PROGRAM: MESSAGE" to standard error. MESSAGE may hold text from
// outside (arguments), shown as the terminal rule says.
void writeError(ProgramStreams& streams, std::string_view program, std::string_view message);

// Writes "PROGRAM: MESSAGE" and "Try 'PROGRAM --help'." to standard error;
// returns the status of a wrong call.
int usageError(ProgramStreams& streams, std::string_view program, std::string_view message);

// Writes "PROGRAM VERSION" to `out`; returns the status of success.
int writeVersion(std::ostream& out, std::string_view program);

}  // namespace plaxit

#endif  // PLAXIT_CLI_PROGRAM_MESSAGES_H_
