// The level image: one level file held whole for a run; more in
// level_image.h.
#include "level/level_image.h"

#include <algorithm>
#include <cstring>

#include "platform/file_identity.h"
#include "platform/files.h"
#include "platform/paths.h"

namespace plaxit {

namespace {

// Brings one level file into memory, hands out checked pointers to its bytes and passes the image
// on to be saved. Both loads open the file, refuse it by size and take its identity before
// touching its content; load() then reads it in pieces, while loadMapped() maps it and falls back
// to the same reading. The finished image is moved to the caller as the last step, so a failure on
// the way leaves the caller's image alone. Later reads and edits rely on the bounds check in
// bytesAt().
constexpr char kOutputSuffix[] = ".plaxed";

SystemError changedWhileReadError() {
  return {ErrorKind::kChanged, 0, "it changed while this program read it"};
}

// Files are read in pieces of this size; reading measured the same in
// 1 MiB and 8 MiB pieces.
constexpr std::size_t kPieceSize = std::size_t{1} << 20;

}  // namespace

LevelImage allocateImage(std::int32_t length) {
  LevelImage image;
  image.bytes = FileMemory::allocate(static_cast<std::size_t>(length));
  // The length stays 0 when the allocation fails, so bytesAt() refuses every non-empty range of
  // such an image.
  if (image.bytes) image.length = length;
  return image;
}

namespace {

bool openLevel(const std::filesystem::path& path, File* file, FileFacts* facts,
               SystemError* err) {
  if (!openForReading(path, file, facts, err)) return false;
  // Tested before any allocation, and it makes the later casts of the size to 32 bits lossless:
  // 2147483647 bytes pass, 2147483648 do not.
  if (facts->size > kMaxLevelFileSize) {
    *err = {ErrorKind::kTooLarge, 0, "a level file must be smaller than 2 GiB"};
    return false;
  }
  return true;
}

// The identity of the open level `file` of `facts`, taken before any of its
// bytes are read or mapped: the size read or mapped is the size in it, so a
// file that grows, shrinks or is written meanwhile shows another identity
// when it is compared later.
bool identityBeforeReading(const File& file, const FileFacts& facts, FileIdentity* identity,
                           SystemError* err) {
  if (!identityOfOpen(file, identity, err)) return false;
  // Opening the file and taking its identity are two separate looks at it; had it grown from 100
  // to 120 bytes between them, length and identity would disagree.
  if (identity->size == facts.size) return true;
  *err = changedWhileReadError();
  return false;
}

// Reads the open level `file` of `facts` whole into `*image`; a file whose
// identity is no longer `before` once it is read is ErrorKind::kChanged.
bool readLevel(File& file, const FileFacts& facts, const FileIdentity& before,
               LevelImage* image, SystemError* err) {
  LevelImage loaded = allocateImage(static_cast<std::int32_t>(facts.size));
  if (!loaded.bytes && facts.size > 0) {
    *err = {ErrorKind::kNoMemory, 0, "it cannot be held in memory"};
    return false;
  }
  const auto size = static_cast<std::size_t>(facts.size);
  // A read may yield less than was asked, so `done` advances by what came: 2.5 MiB in full reads
  // takes requests of 1, 1 and 0.5 MiB.
  for (std::size_t done = 0; done < size;) {
    std::size_t got = 0;
    if (!readSome(file, loaded.bytes.get() + done, std::min(kPieceSize, size - done), &got,
                  err))
      return false;
    // Without this exit `done` would stop growing at an early end of the file and the loop would
    // never finish.
    if (got == 0) {
      *err = {ErrorKind::kTruncated, 0, "it ended before the size it had when opened"};
      return false;
    }
    done += got;
  }
  FileIdentity after;
  if (!identityOfOpen(file, &after, err)) return false;
  if (!(after == before)) {
    *err = changedWhileReadError();
    return false;
  }
  loaded.permissions = facts.permissions;
  *image = std::move(loaded);
  return true;
}

}  // namespace

bool load(const std::filesystem::path& path, LevelImage* image, SystemError* err) {
  File file;
  FileFacts facts;
  FileIdentity identity;
  return openLevel(path, &file, &facts, err) &&
         identityBeforeReading(file, facts, &identity, err) &&
         readLevel(file, facts, identity, image, err);
}

bool loadMapped(const std::filesystem::path& path, const MappedLoad& how, LevelImage* image,
                SystemError* err) {
  LevelImage loaded;
  FileFacts facts;
  if (!openLevel(path, &loaded.file, &facts, err) ||
      !identityBeforeReading(loaded.file, facts, &loaded.identity, err))
    return false;
  // A failed mapping is not reported: its error is dropped, and only the fallback read can still
  // set `*err`.
  SystemError not_mapped;
  if (facts.size > 0)
    loaded.bytes = FileMemory::mapFile(loaded.file, static_cast<std::size_t>(facts.size),
                                       how.changeable, how.fault_message, how.fault_status,
                                       &not_mapped);
  // An empty file comes here too, as it is never mapped. readLevel() builds an image of its own,
  // in which `file` and `identity` keep their defaults.
  if (!loaded.bytes) return readLevel(loaded.file, facts, loaded.identity, image, err);
  loaded.length = static_cast<std::int32_t>(facts.size);
  loaded.permissions = facts.permissions;
  *image = std::move(loaded);
  return true;
}

std::string loadFailureText(const SystemError& error) {
  switch (error.kind) {
    case ErrorKind::kTooLarge:
      if (error.code == 0) return "is too large: " + error.reason;
      break;
    case ErrorKind::kNoMemory:
      return "is too large to be held in memory";
    case ErrorKind::kNone:
    case ErrorKind::kNotFound:
    case ErrorKind::kNoPermission:
    case ErrorKind::kIsDirectory:
    case ErrorKind::kNotRegularFile:
    case ErrorKind::kNameTooLong:
    case ErrorKind::kNoSpace:
    case ErrorKind::kReadOnlyFileSystem:
    case ErrorKind::kReadOnlyFile:
    case ErrorKind::kImmutable:
    case ErrorKind::kOwnedByOther:
    case ErrorKind::kInUse:
    case ErrorKind::kBrokenPipe:
    case ErrorKind::kTruncated:
    case ErrorKind::kLocked:
    case ErrorKind::kChanged:
    case ErrorKind::kFileDescriptor:
    case ErrorKind::kOther:
      break;
  }
  return "cannot be read: " + error.reason;
}

const unsigned char* bytesAt(const LevelImage& image, std::int64_t offset,
                             std::int64_t count) {
  // Subtracting only once `offset` is known to lie within the length avoids the overflow that
  // `offset + count` could have. With length 40 and offset 32, a count of 8 passes and 9 does not;
  // offset 40 with count 0 gives a pointer just past the end, not to be read.
  if (offset < 0 || count < 0 || offset > image.length ||
      count > image.length - offset)
    return nullptr;
  return image.bytes.get() + offset;
}

unsigned char* bytesAt(LevelImage& image, std::int64_t offset,
                       std::int64_t count) {
  // The const reference picks the const overload; with `image` itself the call would recurse
  // forever.
  const LevelImage& view = image;
  return const_cast<unsigned char*>(bytesAt(view, offset, count));
}

bool hasLevelHeader(const LevelImage& image) {
  const auto size = static_cast<std::int64_t>(kLevelHeader.size());
  const unsigned char* header = bytesAt(image, 0, size);
  return header != nullptr &&
         std::memcmp(header, kLevelHeader.data(), kLevelHeader.size()) == 0;
}

std::filesystem::path pathBesideLevel(const std::filesystem::path& path,
                                      std::string_view suffix) {
  std::filesystem::path output = pathAsOpened(path);
  // `+=` joins the suffix to the last name, where `/=` would start a new path component.
  output += suffix;
  return output;
}

std::filesystem::path outputPathFor(const std::filesystem::path& path) {
  return pathBesideLevel(path, kOutputSuffix);
}

SaveResult save(LevelImage image, const std::filesystem::path& path, OutputName name,
                LockedFile* replacing) {
  return saveFile(image.bytes.get(), static_cast<std::size_t>(image.length),
                  image.permissions, path, name, &image.bytes, replacing);
}

}  // namespace plaxit
