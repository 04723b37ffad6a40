// A fresh folder under the system's temporary folder, made the current folder
// for the test's lifetime, then removed with everything in it.
#pragma once

#ifndef _WIN32
#include <unistd.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <string_view>

namespace testing_support {

class TempFolder {
 public:
  TempFolder() {
#ifdef _WIN32
    // No mkdtemp here: try fresh names until one can be created.
    std::random_device random;
    std::error_code error;
    do {
      path_ = std::filesystem::temp_directory_path() / ("vantrel-test-" + std::to_string(random()));
    } while (!std::filesystem::create_directory(path_, error) && !error);
    if (error) std::abort();
#else
    std::string pattern = (std::filesystem::temp_directory_path() / "vantrel-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    path_ = pattern;
#endif
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(path_);
  }
  ~TempFolder() {
    std::filesystem::current_path(previous_);
    std::error_code ignored;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
  std::filesystem::path previous_;
};

inline void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The names of what `folder` holds; none when it is no folder.
inline std::set<std::string> FolderListing(const std::filesystem::path& folder) {
  std::set<std::string> names;
  if (!std::filesystem::is_directory(folder)) return names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

#ifdef _WIN32
// A narrow name on Windows is in the ANSI code page, as the program's own file
// functions take it; std::filesystem would read its bytes otherwise.
inline void WriteFile(const char* path, std::string_view bytes) {
  if (std::FILE* out = std::fopen(path, "wb")) {
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
  }
}
inline void WriteFile(const std::string& path, std::string_view bytes) {
  WriteFile(path.c_str(), bytes);
}

inline std::string ReadFile(const char* path) {
  std::string bytes;
  if (std::FILE* in = std::fopen(path, "rb")) {
    char buffer[4096];
    while (const std::size_t got = std::fread(buffer, 1, sizeof buffer, in)) {
      bytes.append(buffer, got);
    }
    std::fclose(in);
  }
  return bytes;
}
inline std::string ReadFile(const std::string& path) { return ReadFile(path.c_str()); }
#endif

}  // namespace testing_support
