// The temporary names a save gives a new file beside its output.
#include "platform/save/temporary_names.h"

#include <cstdio>
#include <random>

namespace plaxit {

std::filesystem::path temporaryNameBeside(const std::filesystem::path& output) {
  static std::random_device random;
  char name[32];
  std::snprintf(name, sizeof name, ".plaxit-%08x.tmp", static_cast<unsigned>(random()));
  // ASCII only, so the same name on every system.
  return output.parent_path() / std::filesystem::path(name);
}

bool createTemporaryBeside(
    const std::filesystem::path& output,
    const std::function<bool(const std::filesystem::path&, File*, SystemError*)>& create,
    const std::function<bool(const SystemError&)>& name_taken,
    std::filesystem::path* temporary, File* file, SystemError* err) {
  for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
    *temporary = temporaryNameBeside(output);
    if (create(*temporary, file, err)) return true;
    // Only a name that is taken is worth another try.
    if (!name_taken(*err)) return false;
  }
  *err = {ErrorKind::kOther, err->code, "no free name for a temporary file beside it"};
  return false;
}

}  // namespace plaxit
