// What a path names: the file behind its links, the name as the system
// opens it, the whole path, and the folder that holds it.
#ifndef PLAXIT_PLATFORM_PATHS_H_
#define PLAXIT_PLATFORM_PATHS_H_

#include <filesystem>

namespace plaxit {

// The path that `path` stands for once its symbolic links are followed
// (also the links in its folders), when it names an existing file through
// one; otherwise `path` unchanged. Windows: `path` unchanged.
std::filesystem::path linkTarget(const std::filesystem::path& path);

// `path` as the system will open it: on Windows without the dots and spaces
// that end its last name, which Windows drops when it opens a file (so the
// name of a file derived from it is the name Windows means); on POSIX
// unchanged.
std::filesystem::path pathAsOpened(const std::filesystem::path& path);

// `path` made absolute against the working folder, as a command run
// elsewhere later must name it; `path` itself when that cannot be learnt.
std::filesystem::path fullPath(const std::filesystem::path& path);

// True when the last name of `path` is a symbolic link (whatever it names,
// if anything); false where nothing stands there or it cannot be learnt.
bool isSymbolicLink(const std::filesystem::path& path);

// True when `a` and `b` name one file, also by different paths, links or
// hard links.
bool sameFile(const std::filesystem::path& a, const std::filesystem::path& b);

// The folder that holds `path`: "." for a bare name.
std::filesystem::path folderOf(const std::filesystem::path& path);

}  // namespace plaxit

#endif  // PLAXIT_PLATFORM_PATHS_H_
