#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/files/CurrentFolder.h"

std::optional<std::string> EnterFolder(std::string_view folder) {
  const std::string name(folder);
  if (::chdir(name.c_str()) == 0) return std::nullopt;
  return std::string(std::strerror(errno));
}

std::string CurrentFolderName() {
  std::string name(256, '\0');
  while (::getcwd(name.data(), name.size()) == nullptr) {
    if (errno != ERANGE) return ".";
    name.resize(name.size() * 2);
  }
  name.resize(std::strlen(name.c_str()));
  return name;
}
