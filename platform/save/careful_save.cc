// Saving an output file: the check before, and the save of new bytes or of
// a copy with a few bytes changed, told as its callers report it.
#include "platform/save/careful_save.h"

#include <algorithm>

#include "platform/save/replace_check.h"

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

bool checkCanSave(const std::filesystem::path& path, OutputName name, std::int64_t size,
                  const File* copied_from, const LockedFile* replacing, std::uint64_t* links,
                  SystemError* err) {
  *links = 0;
  if (path.filename().empty()) {
    *err = {ErrorKind::kNotFound, 0, "it names no file"};
    return false;
  }
  return checkCanReplace(path, name, size, copied_from, replacing, links, err);
}

std::string checkFailureText(const SystemError& error) { return kNotWritten + error.reason; }

std::string saveFailureText(const SaveResult& result) {
  if (result.outcome != CommitResult::kSavedNotDurable) return kNotWritten + result.error.reason;
  return std::string("was written, but its folder could not be flushed to the disk, so a "
                     "crash may still ") +
         (result.facts.replaced_older ? "bring back the older file: " : "lose it: ") +
         result.error.reason;
}

SaveResult saveFile(const unsigned char* bytes, std::size_t size,
                    std::filesystem::perms permissions, const std::filesystem::path& path,
                    OutputName name, FileMemory* written, LockedFile* replacing) {
  SaveResult result;
  OutputFile file;
  bool saved = file.create(replacing != nullptr ? replacing->path : savedPath(path, name),
                           permissions, &result.error);
  for (std::size_t done = 0; saved && done < size;) {
    const std::size_t piece = std::min(kPieceSize, size - done);
    saved = file.write(bytes + done, piece, &result.error);
    done += piece;
    if (written != nullptr) written->releaseBefore(done);
  }
  if (saved) {
    result.outcome = file.commit(replacing, &result.error);
    result.facts = file.facts();
  }
  return result;
}

SaveResult saveCopy(CopiedFile source, const std::vector<ByteSpan>& changed,
                    std::filesystem::perms permissions, const std::filesystem::path& path,
                    OutputName name, LockedFile* replacing, CopyWays ways) {
  SaveResult result;
  OutputFile file;
  bool saved = file.create(replacing != nullptr ? replacing->path : savedPath(path, name),
                           permissions, &result.error);
  CopyWay way = CopyWay::kNone;
  saved = saved && file.copyFrom(source.file, static_cast<std::int64_t>(source.size), ways,
                                 &way, &result.error);
  const unsigned char* bytes = source.bytes.get();
  if (way == CopyWay::kNone) {
    for (std::size_t done = 0; saved && done < source.size;) {
      const std::size_t piece = std::min(kPieceSize, source.size - done);
      saved = file.write(bytes + done, piece, &result.error);
      done += piece;
    }
  } else {
    for (const ByteSpan& span : changed)
      if (saved)
        saved = file.writeAt(span.offset, bytes + span.offset,
                             static_cast<std::size_t>(span.size), &result.error);
  }
  // Checked after the copy against the identity taken before the mapping: a
  // source that grew, shrank or was written since, also in place at the
  // same size with its modification time put back, shows another size or
  // change time now.
  FileIdentity now;
  if (saved) saved = identityOfOpen(source.file, &now, &result.error);
  if (saved && !(now == source.identity)) {
    result.error = {ErrorKind::kChanged, 0,
                    "the file it copies changed while this program read it"};
    saved = false;
  }
  source.bytes = FileMemory();
  source.file = File();
  if (saved) {
    result.outcome = file.commit(replacing, &result.error);
    result.facts = file.facts();
    result.facts.copy_way = way;
  }
  return result;
}

SaveResult saveBytes(std::string_view bytes, const std::filesystem::path& path,
                     OutputName name) {
  return saveFile(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                  kNewFilePermissions, path, name, nullptr, nullptr);
}

}  // namespace plaxit
