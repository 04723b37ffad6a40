#include "platform/files/FileIdentity_posix.h"

#include <sys/stat.h>

#include <string>

#include "platform/files/FileIdentity.h"

FileIdentity IdentityOf(const struct stat& info) {
  return {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino), true};
}

FileIdentity IdentityAt(std::string_view path) {
  struct stat info {};
  if (::lstat(std::string(path).c_str(), &info) != 0) return {};
  return IdentityOf(info);
}
