// Memory for the whole content of a file, tuned for large files: the first
// touch of fresh memory costs more than reading the file itself on the
// machines plaxit is measured on, so large blocks are placed for huge pages
// and handed back as soon as they are written out.
#ifndef PLAXIT_PLATFORM_FILE_MEMORY_H_
#define PLAXIT_PLATFORM_FILE_MEMORY_H_

#include <cstddef>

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

  unsigned char* get() const { return bytes_; }
  std::size_t size() const { return size_; }
  explicit operator bool() const { return bytes_ != nullptr; }

  // The bytes before `end` are not read again: whole blocks of them go
  // back to the system at once, so that the file system can take that
  // memory for the file being written. Their contents are undefined
  // afterwards. REQUIRES: `end` never shrinks from one call to the next.
  void releaseBefore(std::size_t end);

 private:
  unsigned char* bytes_ = nullptr;
  std::size_t size_ = 0;
  bool aligned_ = false;      // placed on a huge-page boundary
  std::size_t released_ = 0;  // bytes before this are handed back
};

}  // namespace plaxit

#endif  // PLAXIT_PLATFORM_FILE_MEMORY_H_
