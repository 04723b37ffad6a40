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
