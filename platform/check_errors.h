// The causes that a check finds before any call fails, as errors: the same
// kind and text on every system, with the system's own code for the same
// cause where it has one. For the platform's own code.
#ifndef PLAXIT_PLATFORM_CHECK_ERRORS_H_
#define PLAXIT_PLATFORM_CHECK_ERRORS_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/system_error.h"

namespace plaxit {

SystemError isDirectoryError(long code);
SystemError notRegularFileError();
// `unit` is what the file system counts a name in ("bytes", "characters").
SystemError nameTooLongError(long code, std::size_t name_size, std::uint64_t longest,
                             std::string_view unit);
SystemError diskTooFullError(long code, std::int64_t needed, std::uint64_t free);
// The file at a name is no longer the file a run locked and read.
SystemError changedMeanwhileError();
// A file appeared at a name where none stood when a run locked it, which a
// save that creates the file must not replace.
SystemError createdMeanwhileError(long code);

}  // namespace plaxit

#endif  // PLAXIT_PLATFORM_CHECK_ERRORS_H_
