// A stand-in over the level image's save, until the shared output file
// takes its place.
#include "level/output_file.h"

#include <cstring>
#include <utility>

#include "level/level_image.h"

namespace plaxit {

bool checkCanSave(const std::filesystem::path& path, std::int64_t /*size*/,
                  std::string* err) {
  return checkCanSave(path, err);
}

bool saveBytes(std::string_view bytes, const std::filesystem::path& path,
               std::string* err) {
  if (bytes.size() > static_cast<std::uint64_t>(kMaxLevelFileSize)) {
    *err = "cannot be written: it would be 2 GiB or larger";
    return false;
  }
  LevelImage image = allocateImage(static_cast<std::int32_t>(bytes.size()));
  if (!image.bytes) {
    *err = "cannot be written: out of memory";
    return false;
  }
  if (!bytes.empty()) std::memcpy(image.bytes.get(), bytes.data(), bytes.size());
  return save(std::move(image), path, err);
}

}  // namespace plaxit
