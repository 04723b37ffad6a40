// The process's current folder, where the window's search looks for records
// and the batch writes NewFile.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// Makes `folder` the current folder: a name as the file system spells it
// (bytes on POSIX, WTF-8 on Windows, where it is entered by its UTF-16 name
// whatever the ANSI code page). Returns nothing when it did, or the system's
// reason why it cannot, as a short phrase ("No such file or directory").
std::optional<std::string> EnterFolder(std::string_view folder);

// The current folder's full name as the file system spells it (WTF-8 on
// Windows), or "." when the system cannot give it (the folder was removed).
std::string CurrentFolderName();
