// Whether two paths lead to one file, so that a save cannot replace the very
// file it was made from.
#pragma once

#include <string_view>

// Whether saving to `saved_path` would replace the file that `read_path` was
// read from: both name one existing file on one volume (device and inode,
// volume serial and file index), whatever links or folder links lead there.
// A save replaces what stands at its own last name without following it, so
// a link standing at `saved_path` is taken as itself; `read_path` is followed,
// as it was when the file was read. False when either cannot be examined.
bool IsSameFile(std::string_view saved_path, std::string_view read_path);
