// Memory for the whole content of a file, tuned for large files: the first
// touch of fresh memory costs more than reading the file itself on the
// machines plaxit is measured on, so large blocks are placed for huge pages
// and handed back as soon as they are written out. Or the file itself,
// mapped: no fresh memory at all, for the programs that only read a file
// or change a few of its bytes.
#ifndef PLAXIT_PLATFORM_FILE_MEMORY_H_
#define PLAXIT_PLATFORM_FILE_MEMORY_H_

#include <cstddef>
#include <string_view>

#include "platform/files.h"
#include "platform/system_error.h"

namespace plaxit {

class FileMemory {
 public:
  FileMemory() = default;
  ~FileMemory();
  FileMemory(FileMemory&& other) noexcept;
  FileMemory& operator=(FileMemory&& other) noexcept;
  FileMemory(const FileMemory&) = delete;
  FileMemory& operator=(const FileMemory&) = delete;

  // Returns `size` bytes of undefined contents, or an empty FileMemory
  // when memory is short.
  static FileMemory allocate(std::size_t size);

  // Returns the first `size` bytes of the open file `file`, mapped (see
  // platform/file_mapping.h): read-only, or with `writable_copy` writable,
  // where a page written becomes this process's own and the file never
  // changes. A fault in reading them, as when the file shrinks meanwhile,
  // writes `fault_message` to standard error and ends the process with
  // `fault_status`. Returns an empty FileMemory and sets `*err` where the
  // system maps no such file. REQUIRES: size > 0.
  static FileMemory mapFile(const File& file, std::size_t size, bool writable_copy,
                            std::string_view fault_message, int fault_status,
                            SystemError* err);

  bool isMapped() const { return mapped_; }

  unsigned char* get() const { return bytes_; }
  std::size_t size() const { return size_; }
  explicit operator bool() const { return bytes_ != nullptr; }

  // The bytes before `end` are not read again: whole blocks of them go
  // back to the system at once, so that the file system can take that
  // memory for the file being written. Their contents are undefined
  // afterwards; nothing for a mapped file, whose pages the system takes back
  // as it needs. REQUIRES: `end` never shrinks from one call to the next.
  void releaseBefore(std::size_t end);

 private:
  unsigned char* bytes_ = nullptr;
  std::size_t size_ = 0;
  bool aligned_ = false;      // placed on a huge-page boundary
  bool mapped_ = false;       // a file's mapping
  std::size_t released_ = 0;  // bytes before this are handed back
};

}  // namespace plaxit

#endif  // PLAXIT_PLATFORM_FILE_MEMORY_H_
