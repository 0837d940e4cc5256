/*
 * Reads a level file, then checks for its header, and stops at the first step that fails with the
 * reason on `err`; on false, `*image` may already have changed.
 */
#include "console/level_loading.h"

#include <string>

#include "console/program_messages.h"

namespace plaxit {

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

}  // namespace plaxit
