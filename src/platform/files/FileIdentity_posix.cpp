#include <sys/stat.h>

#include <string>

#include "platform/files/FileIdentity.h"

bool IsSameFile(std::string_view saved_path, std::string_view read_path) {
  struct stat saved {};
  struct stat read {};
  return ::lstat(std::string(saved_path).c_str(), &saved) == 0 &&
         ::stat(std::string(read_path).c_str(), &read) == 0 && saved.st_dev == read.st_dev &&
         saved.st_ino == read.st_ino;
}
