// An open File as the POSIX half of the platform unit holds it: a file
// descriptor.
#ifndef PLAXIT_PLATFORM_POSIX_FILE_DESCRIPTOR_H_
#define PLAXIT_PLATFORM_POSIX_FILE_DESCRIPTOR_H_

#include "platform/files.h"

namespace plaxit {

inline int fdOf(const File& file) { return static_cast<int>(file.native_); }

}  // namespace plaxit

#endif  // PLAXIT_PLATFORM_POSIX_FILE_DESCRIPTOR_H_
