// What a file is, apart from the names that lead to it, so that a save can
// refuse to replace the very file it was made from.
#pragma once

#include <cstdint>
#include <string_view>

// One file on one volume: device and inode on Linux, volume serial and file
// index on Windows. An identity that is not known matches nothing.
struct FileIdentity {
  std::uint64_t volume = 0;
  std::uint64_t index = 0;
  bool known = false;

  // Whether both are known and name the same file.
  bool Matches(const FileIdentity& other) const {
    return known && other.known && volume == other.volume && index == other.index;
  }
  bool operator==(const FileIdentity&) const = default;
};

// The file that stands at `path`, a link there taken as itself (a save
// replaces what stands at its own last name without following it), whatever
// links or folder links lead to it; not known when nothing can be examined
// there. A read takes the identity of the file it read from its open handle
// (RecordFile), and the system's writer takes the target's from the look it
// has at it anyway; this is for saves that go another way.
FileIdentity IdentityAt(std::string_view path);
