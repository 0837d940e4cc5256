#include "level/level_image.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <random>

#include "platform/platform.h"

namespace plaxit {

namespace {

constexpr char kLevelHeader[4] = {'F', 'H', 'O', 'U'};
constexpr char kOutputSuffix[] = ".plaxed";

// Large images are placed on 2 MiB boundaries so that the system can back
// them with huge pages: faulting in a fresh 4 KiB page at a time costs more
// than reading the file itself.
constexpr std::size_t kHugePageSize = std::size_t{2} << 20;

// Files are read and written in pieces of this size. One write of a whole
// large image makes the file system take its page cache in large blocks,
// which are slow to touch on a virtual machine whose memory went back to
// the host: writing 256 MiB in one call took 250-640 ms there, in pieces of
// at most 1 MiB 41-65 ms. Reading measured the same in 1 MiB and 8 MiB
// pieces.
constexpr std::size_t kPieceSize = std::size_t{1} << 20;

// How often to draw a new temporary name when one is taken.
constexpr int kTemporaryNameAttempts = 16;

// A temporary file beside `path`, created exclusively under a short name of
// fixed length, so that any output name the file system accepts leaves
// room for it. Sets `*temporary` to its path.
bool createTemporaryBeside(const std::filesystem::path& path,
                           std::filesystem::perms permissions,
                           std::filesystem::path* temporary, File* file,
                           std::string* err) {
  std::random_device random;
  for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
    char name[32];
    std::snprintf(name, sizeof name, ".plaxit-%08x.tmp",
                  static_cast<unsigned>(random()));
    *temporary = path.parent_path() / name;
    if (createNew(*temporary, permissions, file, err)) return true;
    // Only a name that is taken is worth another try.
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::symlink_status(*temporary, ec)))
      return false;
  }
  *err = "no free name for a temporary file beside it";
  return false;
}

// Fails when a directory stands at `path`: renaming over it would fail (or
// worse, succeed into an empty directory) only at the end of a save.
bool noDirectoryAt(const std::filesystem::path& path, std::string* err) {
  std::error_code ec;
  if (std::filesystem::is_directory(std::filesystem::symlink_status(path, ec))) {
    *err = "it is a directory";
    return false;
  }
  return true;
}

// The first step of a save to `path`: a new temporary file beside it, when
// nothing stands in the way. Sets `*err` to the whole reason on failure.
bool startSave(const std::filesystem::path& path,
               std::filesystem::perms permissions,
               std::filesystem::path* temporary, File* file, std::string* err) {
  if (noDirectoryAt(path, err) &&
      createTemporaryBeside(path, permissions, temporary, file, err))
    return true;
  *err = "cannot be written: " + *err;
  return false;
}

}  // namespace

void ImageBytesDeleter::operator()(unsigned char* bytes) const {
  if (alignment == 0)
    delete[] bytes;
  else
    ::operator delete[](bytes, std::align_val_t{alignment});
}

LevelImage allocateImage(std::int32_t length) {
  LevelImage image;
  const auto size = static_cast<std::size_t>(length);
  if (size < kHugePageSize) {
    // Default-initialised: the bytes are about to be overwritten by the file.
    image.bytes = {new (std::nothrow) unsigned char[size], ImageBytesDeleter{}};
  } else {
    void* raw = ::operator new[](size, std::align_val_t{kHugePageSize},
                                 std::nothrow);
    if (raw != nullptr) adviseFreshBuffer(raw, size);
    image.bytes = {static_cast<unsigned char*>(raw),
                   ImageBytesDeleter{kHugePageSize}};
  }
  if (image.bytes) image.length = length;
  return image;
}

bool load(const std::filesystem::path& path, LevelImage* image,
          std::string* err) {
  File file;
  FileFacts facts;
  if (!openForReading(path, &file, &facts, err)) {
    *err = "cannot be read: " + *err;
    return false;
  }
  if (facts.size > kMaxLevelFileSize) {
    *err = "is too large: a level file must be smaller than 2 GiB";
    return false;
  }
  LevelImage loaded = allocateImage(static_cast<std::int32_t>(facts.size));
  if (!loaded.bytes) {
    *err = "is too large to be held in memory";
    return false;
  }
  const auto size = static_cast<std::size_t>(facts.size);
  for (std::size_t done = 0; done < size;) {
    std::size_t got = 0;
    if (!readSome(file, loaded.bytes.get() + done,
                  std::min(kPieceSize, size - done), &got, err)) {
      *err = "cannot be read: " + *err;
      return false;
    }
    if (got == 0) {
      *err = "cannot be read: it ended before the size it had when opened";
      return false;
    }
    done += got;
  }
  loaded.permissions = facts.permissions;
  *image = std::move(loaded);
  return true;
}

const unsigned char* bytesAt(const LevelImage& image, std::int64_t offset,
                             std::int64_t count) {
  if (offset < 0 || count < 0 || offset > image.length ||
      count > image.length - offset)
    return nullptr;
  return image.bytes.get() + offset;
}

unsigned char* bytesAt(LevelImage& image, std::int64_t offset,
                       std::int64_t count) {
  const LevelImage& view = image;
  return const_cast<unsigned char*>(bytesAt(view, offset, count));
}

bool hasLevelHeader(const LevelImage& image) {
  const unsigned char* header = bytesAt(image, 0, sizeof kLevelHeader);
  return header != nullptr &&
         std::memcmp(header, kLevelHeader, sizeof kLevelHeader) == 0;
}

std::filesystem::path outputPathFor(const std::filesystem::path& path) {
  std::filesystem::path output = path;
  output += kOutputSuffix;
  return output;
}

bool checkCanSave(const std::filesystem::path& path, std::string* err) {
  std::filesystem::path temporary;
  File file;
  if (!startSave(path, LevelImage().permissions, &temporary, &file, err))
    return false;
  std::string ignored;
  closeFile(file, &ignored);
  removeFile(temporary);
  return true;
}

bool save(LevelImage image, const std::filesystem::path& path,
          std::string* err) {
  std::filesystem::path temporary;
  File file;
  if (!startSave(path, image.permissions, &temporary, &file, err)) return false;
  removeOnInterrupt(temporary);
  bool saved = true;
  unsigned char* const bytes = image.bytes.get();
  const auto size = static_cast<std::size_t>(image.length);
  // Only an image with a 2 MiB-aligned block of its own hands memory back,
  // whole blocks at a time once they are written.
  const bool releases = image.bytes.get_deleter().alignment == kHugePageSize;
  std::size_t released = 0;
  for (std::size_t done = 0; saved && done < size;) {
    const std::size_t piece = std::min(kPieceSize, size - done);
    saved = writeAll(file, bytes + done, piece, err);
    done += piece;
    const std::size_t whole = (done - released) / kHugePageSize * kHugePageSize;
    if (releases && whole > 0) {
      releaseMemory(bytes + released, whole);
      released += whole;
    }
  }
  saved = saved && flushToDisk(file, err);
  // The file is closed on every path, so that it can be removed on Windows.
  std::string close_err;
  if (!closeFile(file, &close_err) && saved) {
    *err = close_err;
    saved = false;
  }
  saved = saved && replaceFile(temporary, path, err);
  if (!saved) removeFile(temporary);
  keepOnInterrupt();
  // The new name is in place; the folder's sync makes it last a crash.
  saved = saved && syncFolder(path.parent_path(), err);
  if (!saved) *err = "cannot be written: " + *err;
  return saved;
}

}  // namespace plaxit
