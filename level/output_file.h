// Saving bytes that a program made (not a level image) to a file, the way
// the level's edited copy is saved: whole or not at all.
#ifndef PLAXIT_LEVEL_OUTPUT_FILE_H_
#define PLAXIT_LEVEL_OUTPUT_FILE_H_

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace plaxit {

// Makes sure that saveBytes() can write `size` bytes at `path`: nothing but
// a file may stand there, and a new file must be creatable in its folder.
// Returns false and sets `*err` as saveBytes() does; creates nothing.
bool checkCanSave(const std::filesystem::path& path, std::int64_t size,
                  std::string* err);

// Writes `bytes` to the file at `path`, creating or replacing it, through a
// temporary file beside it that is flushed to the disk and renamed over
// `path`, as save() in level_image.h does. Returns false and sets `*err` to
// "cannot be written: REASON" on any failure; an earlier file at `path`
// stays as it was.
bool saveBytes(std::string_view bytes, const std::filesystem::path& path,
               std::string* err);

}  // namespace plaxit

#endif  // PLAXIT_LEVEL_OUTPUT_FILE_H_
