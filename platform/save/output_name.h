// Where an output's name came from, which decides what a save does with a
// symbolic link that stands at it.
#ifndef PLAXIT_PLATFORM_SAVE_OUTPUT_NAME_H_
#define PLAXIT_PLATFORM_SAVE_OUTPUT_NAME_H_

#include <filesystem>

#include "platform/paths.h"

namespace plaxit {

enum class OutputName {
  // The user typed it (-o PATH, a level saved in place): a link there is
  // followed, the file it names is replaced, and the link stays a link.
  kTyped,
  // The program made it from the level's name (LEVEL.plaxed, LEVEL.svg,
  // LEVEL.html): a link there is replaced by the new file, as any file
  // there is, and what it names is left alone. A level pack that plants
  // `dock.level.plaxed -> ~/.bashrc` reaches nothing.
  kDerived,
};

// The name a save of `path` puts its new file at: for a typed name the file
// a link there names (see linkTarget()), for a derived one `path` itself.
inline std::filesystem::path savedPath(const std::filesystem::path& path, OutputName name) {
  return name == OutputName::kTyped ? linkTarget(path) : path;
}

}  // namespace plaxit

#endif  // PLAXIT_PLATFORM_SAVE_OUTPUT_NAME_H_
