// Reading a small file whole, on every system, through the platform's own
// calls.
#include "platform/files.h"

namespace plaxit {

bool readWholeFile(const std::filesystem::path& path, std::string* bytes, SystemError* err) {
  File file;
  FileFacts facts;
  if (!openForReading(path, &file, &facts, err)) return false;
  bytes->clear();
  char piece[1 << 16];
  for (;;) {
    std::size_t got = 0;
    if (!readSome(file, reinterpret_cast<unsigned char*>(piece), sizeof piece, &got, err))
      return false;
    if (got == 0) return true;
    bytes->append(piece, got);
  }
}

}  // namespace plaxit
