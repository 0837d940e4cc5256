#include "cli/level_loading.h"

#include <string>

#include "cli/program_messages.h"

namespace plaxit {

bool loadLevel(std::string_view program, const std::filesystem::path& path,
               LevelImage* image, ProgramStreams& streams) {
  std::string reason;
  if (!load(path, image, &reason)) {
    writeFileError(streams, program, path, reason);
    return false;
  }
  if (!hasLevelHeader(*image)) {
    writeFileError(streams, program, path,
                   "is not a level file: it does not start with " + std::string(kLevelHeader));
    return false;
  }
  return true;
}

}  // namespace plaxit
