// A fresh directory for one test, removed with everything in it afterwards.
#ifndef PLAXIT_TESTS_SUPPORT_TEMP_DIR_H_
#define PLAXIT_TESTS_SUPPORT_TEMP_DIR_H_

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace plaxit::testing {

// Gives a test a directory of its own under the system's temporary folder, and moves whole files
// to and from disk as byte strings. The object owns the directory from constructor to destructor,
// so the paths it hands out are of use only while it lives.
class TempDir {
 public:
  TempDir() {
    std::random_device random;
    path_ = std::filesystem::temp_directory_path() /
            ("plaxit-test-" + std::to_string(random()) + std::to_string(random()));
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    // With an error code remove_all reports a failure there instead of throwing, which would end
    // the program from a destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  // A copy would remove the directory while the other object still uses it.
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  std::filesystem::path path() const { return path_; }
  std::string file(std::string_view name) const { return (path_ / name).string(); }

  // The names of everything in the directory, sorted.
  std::string listing() const {
    std::string names;
    std::vector<std::string> sorted;
    for (const auto& entry : std::filesystem::directory_iterator(path_))
      sorted.push_back(entry.path().filename().string());
    // The order of directory_iterator is unspecified, so comparisons need the sort.
    std::sort(sorted.begin(), sorted.end());
    for (const auto& name : sorted) names += name + "\n";
    return names;
  }

 private:
  std::filesystem::path path_;
};

inline void writeFile(const std::string& path, std::string_view bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A file that cannot be opened reads as an empty string, the same as an empty file.
inline std::string readFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

}  // namespace plaxit::testing

#endif  // PLAXIT_TESTS_SUPPORT_TEMP_DIR_H_
