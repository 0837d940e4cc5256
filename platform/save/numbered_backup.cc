// Numbered backups, the same on every system; more in numbered_backup.h.
#include "platform/save/numbered_backup.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <system_error>
#include <vector>

#include "platform/files.h"
#include "platform/paths.h"
#include "platform/save/file_lock.h"
#include "platform/save/output_file.h"
#include "platform/save/second_name.h"

namespace plaxit {

namespace {

using Native = std::filesystem::path::string_type;

// The number N of a name `base`.~N~, or 0 when `name` is no such name.
std::uint64_t backupNumber(const Native& name, const Native& base) {
  const Native opening = base + std::filesystem::path(".~").native();
  const Native closing = std::filesystem::path("~").native();
  if (name.size() <= opening.size() + closing.size() ||
      name.compare(0, opening.size(), opening) != 0 ||
      name.compare(name.size() - closing.size(), closing.size(), closing) != 0)
    return 0;
  std::uint64_t number = 0;
  for (std::size_t i = opening.size(); i + closing.size() < name.size(); ++i) {
    const auto c = name[i];
    // Beyond a number that any folder could hold: no backup of ours.
    if (c < '0' || c > '9' || number > UINT64_MAX / 20) return 0;
    number = number * 10 + static_cast<std::uint64_t>(c - '0');
  }
  return number;
}

// Keeps the file at `path` as a copy named `name`. Fails with
// ErrorKind::kChanged where a file stands at `name` when it is named.
bool copyAsBackup(const std::filesystem::path& path, const std::filesystem::path& name,
                  SystemError* err) {
  File source;
  FileFacts facts;
  if (!openForReading(path, &source, &facts, err)) return false;
  OutputFile copy;
  if (!copy.create(name, facts.permissions, err)) return false;
  CopyWay way = CopyWay::kNone;
  if (!copy.copyFrom(source, facts.size, CopyWays{}, &way, err)) return false;
  if (way == CopyWay::kNone) {
    std::vector<unsigned char> piece(std::size_t{1} << 20);
    for (;;) {
      std::size_t got = 0;
      if (!readSome(source, piece.data(), piece.size(), &got, err)) return false;
      if (got == 0) break;
      if (!copy.write(piece.data(), got, err)) return false;
    }
  }
  LockedFile nothing_there;
  nothing_there.path = name;
  nothing_there.replaces = Replaces::kNothing;
  // Named, if not yet durable: the save that follows syncs the same folder.
  return copy.commit(&nothing_there, err) != CommitResult::kNotSaved;
}

}  // namespace

std::filesystem::path nextBackupName(const std::filesystem::path& path) {
  const Native base = path.filename().native();
  std::uint64_t highest = 0;
  std::error_code ec;
  for (std::filesystem::directory_iterator names(folderOf(path), ec), end;
       !ec && names != end; names.increment(ec))
    highest = std::max(highest, backupNumber(names->path().filename().native(), base));
  std::filesystem::path name = path;
  name += ".~" + std::to_string(highest + 1) + "~";
  return name;
}

bool keepNumberedBackup(const std::filesystem::path& path, std::filesystem::path* kept,
                        SystemError* err, BackupWays ways) {
  // Each new try follows a name that another program took first.
  constexpr int kAttempts = 16;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    const std::filesystem::path name = nextBackupName(path);
    bool as_copy = !ways.second_name;
    if (!as_copy) {
      switch (addSecondName(path, name, err)) {
        case NameTry::kNamed:
          *kept = name;
          return true;
        case NameTry::kTaken:
          continue;
        case NameTry::kUnsupported:
          as_copy = true;
          break;
        case NameTry::kFailed:
          return false;
      }
    }
    if (copyAsBackup(path, name, err)) {
      *kept = name;
      return true;
    }
    if (err->kind != ErrorKind::kChanged) return false;
  }
  *err = {ErrorKind::kOther, 0, "other programs took each backup name first"};
  return false;
}

}  // namespace plaxit
