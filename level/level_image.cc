#include "level/level_image.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>
#include <random>
#include <system_error>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace plaxit {

namespace {

constexpr char kLevelHeader[4] = {'F', 'H', 'O', 'U'};
constexpr char kOutputSuffix[] = ".plaxed";

// Large images are placed on 2 MiB boundaries so that Linux can back them
// with huge pages: faulting in a fresh 4 KiB page at a time costs more than
// reading the file itself.
constexpr std::size_t kHugePageSize = std::size_t{2} << 20;

// The text of an errno value, or a plain fallback when the library set none.
std::string reasonFor(int error_number, const char* fallback) {
  if (error_number == 0) return fallback;
  return std::generic_category().message(error_number);
}

// A name for the temporary file beside `path` that nothing stands at yet.
// Returns an empty string when no free name was found.
std::string temporaryPathBeside(const std::string& path) {
  std::random_device random;
  for (int attempt = 0; attempt < 16; ++attempt) {
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, ".%08x%08x.tmp", random(), random());
    std::string candidate = path + suffix;
    std::error_code ec;
    if (std::filesystem::symlink_status(candidate, ec).type() ==
        std::filesystem::file_type::not_found)
      return candidate;
  }
  return std::string();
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
#if defined(__linux__)
    // Only advice: the image works the same when the kernel ignores it.
    if (raw != nullptr) madvise(raw, size, MADV_HUGEPAGE);
#endif
    image.bytes = {static_cast<unsigned char*>(raw),
                   ImageBytesDeleter{kHugePageSize}};
  }
  if (image.bytes) image.length = length;
  return image;
}

bool load(const std::string& path, LevelImage* image, std::string* err) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) {
    *err = "cannot be read: it is a directory";
    return false;
  }
  errno = 0;
  std::ifstream file(path, std::ios::binary | std::ios::ate);
  if (!file) {
    *err = "cannot be read: " + reasonFor(errno, "it cannot be opened");
    return false;
  }
  const std::streamoff size = file.tellg();
  if (size < 0) {
    *err = "cannot be read: its size cannot be learnt";
    return false;
  }
  if (size > kMaxLevelFileSize) {
    *err = "is too large: a level file must be smaller than 2 GiB";
    return false;
  }
  LevelImage loaded = allocateImage(static_cast<std::int32_t>(size));
  if (!loaded.bytes) {
    *err = "is too large to be held in memory";
    return false;
  }
  file.seekg(0);
  errno = 0;
  file.read(reinterpret_cast<char*>(loaded.bytes.get()), size);
  if (file.gcount() != size) {
    *err = "cannot be read: " +
           reasonFor(errno, "it ended before the size it had when opened");
    return false;
  }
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

std::string outputPathFor(const std::string& path) {
  return path + kOutputSuffix;
}

bool save(const LevelImage& image, const std::string& path, std::string* err) {
  const std::string temporary = temporaryPathBeside(path);
  if (temporary.empty()) {
    *err = "cannot be written: no free name for a temporary file beside it";
    return false;
  }
  errno = 0;
  std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
  if (!file) {
    *err = "cannot be written: " + reasonFor(errno, "it cannot be created");
    return false;
  }
  file.write(reinterpret_cast<const char*>(image.bytes.get()), image.length);
  file.close();
  std::error_code ec;
  if (file.fail()) {
    *err = "cannot be written: " + reasonFor(errno, "writing failed");
    std::filesystem::remove(temporary, ec);
    return false;
  }
  std::filesystem::rename(temporary, path, ec);
  if (ec) {
    *err = "cannot be written: " + ec.message();
    std::filesystem::remove(temporary, ec);
    return false;
  }
  return true;
}

}  // namespace plaxit
