// The causes that a check finds before any call fails, with their texts.
#include "platform/check_errors.h"

#include <string>

namespace plaxit {

// Builds SystemError values from a kind, a code and a text, without calling the system. Callers
// pass the code in where the function takes one; the others put 0. The functions share no state
// and need no order of calls.
SystemError isDirectoryError(long code) {
  return {ErrorKind::kIsDirectory, code, "it is a directory"};
}

SystemError notRegularFileError() {
  return {ErrorKind::kNotRegularFile, 0, "it is not a regular file"};
}

// A name_size of 300 with longest 255 and unit "bytes" ends the text with "(300 bytes; at most
// 255)".
SystemError nameTooLongError(long code, std::size_t name_size, std::uint64_t longest,
                             std::string_view unit) {
  return {ErrorKind::kNameTooLong, code,
          "its name is too long for the file system (" + std::to_string(name_size) + " " +
              std::string(unit) + "; at most " + std::to_string(longest) + ")"};
}

SystemError diskTooFullError(long code, std::int64_t needed, std::uint64_t free) {
  return {ErrorKind::kNoSpace, code,
          "the disk is too full: the copy needs " + std::to_string(needed) + " bytes, and " +
              std::to_string(free) + " are free"};
}

SystemError changedMeanwhileError() {
  return {ErrorKind::kChanged, 0,
          "it was changed or replaced by another program while this one worked"};
}

// Shares its kind with changedMeanwhileError(), so only code and text tell them apart.
SystemError createdMeanwhileError(long code) {
  return {ErrorKind::kChanged, code, "another program created it while this one worked"};
}

}  // namespace plaxit
