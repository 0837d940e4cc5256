// Loading the level file that a companion program works on.
#ifndef PLAXIT_CLI_LEVEL_LOADING_H_
#define PLAXIT_CLI_LEVEL_LOADING_H_

#include <filesystem>
#include <string_view>

#include "cli/program_streams.h"
#include "level/level_image.h"

namespace plaxit {

// Loads the level file at `path` into `*image`: a file that cannot be read
// or has no level header is an error. Returns false after writing the
// error, naming `program` and the file, to standard error.
bool loadLevel(std::string_view program, const std::filesystem::path& path,
               LevelImage* image, ProgramStreams& streams);

}  // namespace plaxit

#endif  // PLAXIT_CLI_LEVEL_LOADING_H_
