// The temporary names a save gives a new file beside its output before the
// file takes the output's name: short, of fixed length, drawn again while
// taken. For the platform's own code.
#ifndef PLAXIT_PLATFORM_SAVE_TEMPORARY_NAMES_H_
#define PLAXIT_PLATFORM_SAVE_TEMPORARY_NAMES_H_

#include <filesystem>
#include <functional>

#include "platform/files.h"
#include "platform/system_error.h"

namespace plaxit {

// How often to draw a new temporary name when one is taken.
inline constexpr int kTemporaryNameAttempts = 16;

// A short name of fixed length for a temporary file beside `output`, so that
// any output name the file system accepts leaves room for it.
std::filesystem::path temporaryNameBeside(const std::filesystem::path& output);

// Creates a file under a temporary name beside `output` with `create`,
// which must fail when the name is taken; `name_taken` tells that failure
// from the others, after which no further name is tried. Sets `*temporary`
// to the path of the file made.
[[nodiscard]] bool createTemporaryBeside(
    const std::filesystem::path& output,
    const std::function<bool(const std::filesystem::path&, File*, SystemError*)>& create,
    const std::function<bool(const SystemError&)>& name_taken,
    std::filesystem::path* temporary, File* file, SystemError* err);

}  // namespace plaxit

#endif  // PLAXIT_PLATFORM_SAVE_TEMPORARY_NAMES_H_
