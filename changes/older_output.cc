// What an older output holds that a new save would not carry; more in
// older_output.h.
#include "changes/older_output.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/files.h"
#include "platform/paths.h"
#include "platform/system_error.h"

namespace plaxit {

namespace {

// Reads up to `count` bytes, as many as the file holds; `*got` fewer only
// at its end.
bool readPiece(File& file, unsigned char* into, std::size_t count, std::size_t* got) {
  SystemError error;
  *got = 0;
  while (*got < count) {
    std::size_t n = 0;
    if (!readSome(file, into + *got, count - *got, &n, &error)) return false;
    if (n == 0) break;
    *got += n;
  }
  return true;
}

}  // namespace

bool holdsChangesNotCarried(const std::filesystem::path& older,
                            const std::filesystem::path& level, const unsigned char* bytes,
                            std::size_t size) {
  File old_file, level_file;
  FileFacts old_facts, level_facts;
  SystemError error;
  if (isSymbolicLink(older)) return false;
  // A folder or a device there holds no changes: the save will say what
  // it cannot replace.
  if (!openForReading(older, &old_file, &old_facts, &error))
    return error.kind != ErrorKind::kNotFound && error.kind != ErrorKind::kIsDirectory &&
           error.kind != ErrorKind::kNotRegularFile;
  if (old_facts.size != static_cast<std::int64_t>(size)) return true;
  bool level_read = openForReading(level, &level_file, &level_facts, &error) &&
                          level_facts.size == static_cast<std::int64_t>(size);
  constexpr std::size_t kPiece = std::size_t{1} << 20;
  std::vector<unsigned char> old_piece(std::min(kPiece, size)), level_piece(old_piece.size());
  for (std::size_t done = 0; done < size;) {
    const std::size_t count = std::min(kPiece, size - done);
    std::size_t got = 0, level_got = 0;
    if (!readPiece(old_file, old_piece.data(), count, &got) || got != count) return true;
    level_read = level_read && readPiece(level_file, level_piece.data(), count, &level_got) &&
                 level_got == count;
    for (std::size_t i = 0; i < count; ++i)
      if (old_piece[i] != bytes[done + i] && !(level_read && old_piece[i] == level_piece[i]))
        return true;
    done += count;
  }
  return false;
}

}  // namespace plaxit
