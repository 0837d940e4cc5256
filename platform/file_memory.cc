// FileMemory: fresh memory placed for huge pages and handed back as it is
// written out, or a file's own mapping.
#include "platform/file_memory.h"

#include <new>
#include <utility>

#include "platform/file_mapping.h"
#include "platform/memory_advice.h"

namespace plaxit {

namespace {

// Large blocks are placed on 2 MiB boundaries so that the system can back
// them with huge pages: faulting in a fresh 4 KiB page at a time costs more
// than reading the file itself.
constexpr std::size_t kHugePageSize = std::size_t{2} << 20;

}  // namespace

FileMemory::~FileMemory() {
  if (mapped_) {
    unguardMapping(bytes_);
    unmapFile(bytes_, size_);
  } else if (aligned_)
    ::operator delete[](bytes_, std::align_val_t{kHugePageSize});
  else
    delete[] bytes_;
}

FileMemory::FileMemory(FileMemory&& other) noexcept
    : bytes_(std::exchange(other.bytes_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      aligned_(std::exchange(other.aligned_, false)),
      mapped_(std::exchange(other.mapped_, false)),
      released_(std::exchange(other.released_, 0)) {}

FileMemory& FileMemory::operator=(FileMemory&& other) noexcept {
  if (this != &other) {
    FileMemory dropped(std::move(*this));
    bytes_ = std::exchange(other.bytes_, nullptr);
    size_ = std::exchange(other.size_, 0);
    aligned_ = std::exchange(other.aligned_, false);
    mapped_ = std::exchange(other.mapped_, false);
    released_ = std::exchange(other.released_, 0);
  }
  return *this;
}

FileMemory FileMemory::allocate(std::size_t size) {
  FileMemory memory;
  if (size < kHugePageSize) {
    // Default-initialised: the bytes are about to be overwritten.
    memory.bytes_ = new (std::nothrow) unsigned char[size];
  } else {
    void* raw = ::operator new[](size, std::align_val_t{kHugePageSize}, std::nothrow);
    if (raw != nullptr) adviseHugePages(raw, size);
    memory.bytes_ = static_cast<unsigned char*>(raw);
    memory.aligned_ = true;
  }
  if (memory.bytes_ == nullptr) return FileMemory();
  memory.size_ = size;
  return memory;
}

FileMemory FileMemory::mapFile(const File& file, std::size_t size, bool writable_copy,
                               std::string_view fault_message, int fault_status,
                               SystemError* err) {
  FileMemory memory;
  memory.bytes_ = plaxit::mapFile(file, size, writable_copy, err);
  if (memory.bytes_ == nullptr) return FileMemory();
  memory.size_ = size;
  memory.mapped_ = true;
  guardMapping(memory.bytes_, size, fault_message, fault_status);
  return memory;
}

void FileMemory::releaseBefore(std::size_t end) {
  if (!aligned_ || end <= released_) return;
  const std::size_t whole = (end - released_) / kHugePageSize * kHugePageSize;
  if (whole == 0) return;
  releasePages(bytes_ + released_, whole);
  released_ += whole;
}

}  // namespace plaxit
