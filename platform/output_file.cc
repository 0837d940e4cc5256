#include "platform/output_file.h"

#include <algorithm>

#include "platform/files.h"

namespace plaxit {

namespace {

constexpr char kNotWritten[] = "cannot be written: ";

// Files are written in pieces of this size. One write of a whole large
// image makes the file system take its page cache in large blocks, which
// are slow to touch on a virtual machine whose memory went back to the
// host: writing 256 MiB in one call took 250-640 ms there, in pieces of at
// most 1 MiB 41-65 ms.
constexpr std::size_t kPieceSize = std::size_t{1} << 20;

}  // namespace

bool checkCanSave(const std::filesystem::path& path, std::int64_t size, std::string* err) {
  if (path.filename().empty()) {
    *err = kNotWritten;
    *err += "it names no file";
    return false;
  }
  SystemError error;
  if (checkCanReplace(path, size, &error)) return true;
  *err = kNotWritten + error.reason;
  return false;
}

bool saveFile(const unsigned char* bytes, std::size_t size,
              std::filesystem::perms permissions, const std::filesystem::path& path,
              FileMemory* written, std::string* err) {
  SystemError error;
  OutputFile file;
  bool saved = file.create(path, permissions, &error);
  for (std::size_t done = 0; saved && done < size;) {
    const std::size_t piece = std::min(kPieceSize, size - done);
    saved = file.write(bytes + done, piece, &error);
    done += piece;
    if (written != nullptr) written->releaseBefore(done);
  }
  switch (saved ? file.commit(&error) : CommitResult::kNotSaved) {
    case CommitResult::kSaved:
      return true;
    case CommitResult::kSavedNotDurable:
      *err = "was written, but its folder could not be flushed to the disk, so a "
             "crash may still bring back the older file: " +
             error.reason;
      return false;
    case CommitResult::kNotSaved:
      break;
  }
  *err = kNotWritten + error.reason;
  return false;
}

bool saveBytes(std::string_view bytes, const std::filesystem::path& path, std::string* err) {
  return saveFile(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                  kNewFilePermissions, path, nullptr, err);
}

}  // namespace plaxit
