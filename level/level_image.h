// The level image: one level file held whole in memory for the length of a
// run. It is loaded once, edited in place (never resized) and saved once
// under a new name. Only the loads and saves touch the disk; everything
// else works on the bytes in memory. plaxit reads the file into fresh
// memory; the companions map it, so that a level of any size costs them
// no memory of their own.
#ifndef PLAXIT_LEVEL_LEVEL_IMAGE_H_
#define PLAXIT_LEVEL_LEVEL_IMAGE_H_

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/save/careful_save.h"
#include "platform/file_memory.h"

namespace plaxit {

// The complete bytes of one level file. The length is fixed when the image
// is loaded: edits overwrite bytes, nothing is inserted or removed, so the
// output file always has the input file's length.
struct LevelImage {
  FileMemory bytes;
  std::int32_t length = 0;
  // The level file's permission bits, which the output file gets too (as
  // `cp` gives them to a new copy); those of a new file for an image that
  // was not loaded.
  std::filesystem::perms permissions = kNewFilePermissions;
  // For an image that maps the level file (loadMapped()): the file, kept
  // open for a save that copies it, and its identity (size included) as it
  // was taken before the mapping.
  File file;
  FileIdentity identity;
};

// The largest level file the tool handles; the length is a signed 32-bit
// count, so a file of 2 GiB or more is refused before anything is allocated.
inline constexpr std::int64_t kMaxLevelFileSize = INT32_MAX;

// Returns the `count` bytes of `image` that start at `offset`, or nullptr
// when any of them lies outside the image. Every read and write of the
// image's bytes after loading goes through here.
const unsigned char* bytesAt(const LevelImage& image, std::int64_t offset,
                             std::int64_t count);
unsigned char* bytesAt(LevelImage& image, std::int64_t offset,
                       std::int64_t count);

// Reads the file at `path` whole into `*image`.
// Returns false and sets `*err` to the cause when the path is a directory,
// cannot be opened, has no size that can be learnt, is 2 GiB or larger
// (ErrorKind::kTooLarge), cannot be held in memory (kNoMemory), yields
// fewer bytes than its size (kTruncated), or changed while it was read
// (kChanged: it grew, or was written, after its size was taken). On
// failure `*image` is left untouched.
[[nodiscard]] bool load(const std::filesystem::path& path, LevelImage* image,
                        SystemError* err);

// How loadMapped() maps a level file.
struct MappedLoad {
  // Whether the image may be changed: each page changed becomes this
  // process's own copy; the level file never changes.
  bool changeable = false;
  // What a read of the image that fails because the level file shrank
  // meanwhile writes to standard error before the process ends with
  // `fault_status` (see FileMemory::mapFile()).
  std::string fault_message;
  int fault_status = 1;
};

// load(), with the level file mapped instead of read: its pages are read as
// they are used, and only those changed take memory of this process. The
// file stays open with the image. Where the system maps no such file, the
// file is read whole as load() reads it. Fails as load() does.
[[nodiscard]] bool loadMapped(const std::filesystem::path& path, const MappedLoad& how,
                              LevelImage* image, SystemError* err);

// The text that follows the path in the error line for a failed load(),
// such as "cannot be read: No such file or directory".
std::string loadFailureText(const SystemError& error);

// Returns an image of `length` bytes whose contents are undefined, for
// loading and for tests. REQUIRES: 0 <= length <= kMaxLevelFileSize.
// Returns an image with no bytes when memory is short.
LevelImage allocateImage(std::int32_t length);

// The four bytes every level file starts with.
inline constexpr std::string_view kLevelHeader = "FHOU";

// Returns true when the image starts with kLevelHeader, compared byte for
// byte. Nothing else about the image is tested.
bool hasLevelHeader(const LevelImage& image);

// Returns the path of a file written beside the level at `path`: `path` as
// given, with `suffix` appended. On Windows the dots and spaces that end its
// last name go first, as Windows drops them when it opens the level, so that
// "dock.level." and ".plaxed" give "dock.level.plaxed".
std::filesystem::path pathBesideLevel(const std::filesystem::path& path,
                                      std::string_view suffix);

// Returns the path the edited copy is written to: `path` with ".plaxed"
// appended, as pathBesideLevel() appends it.
std::filesystem::path outputPathFor(const std::filesystem::path& path);

// Writes every byte of `image` to the file at `path`, a name of `name`'s
// kind, through saveFile(), with the level file's permission bits for a new
// file; with `replacing`, in the place of that locked file. Saving is the
// last use of an image, so it takes the image: the memory of what has been
// written goes back to the system while the rest is written, for the
// file's own cache to take.
[[nodiscard]] SaveResult save(LevelImage image, const std::filesystem::path& path,
                              OutputName name, LockedFile* replacing = nullptr);

}  // namespace plaxit

#endif  // PLAXIT_LEVEL_LEVEL_IMAGE_H_
