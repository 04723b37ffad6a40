// A record file held open from its load to its save, so that an output that
// is the file's own bytes can be copied from it by the system (a shared block
// on a file system that has them, a copy within the kernel otherwise) rather
// than written back from memory. This header holds no system type; the
// system's side is in RecordFile_posix.cpp and FileStream_win32.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/files/FileIdentity.h"

// How a large file's pieces go into the text as it is read: `append` puts
// each piece in the text in place of a plain append, in order, told how many
// bytes the pieces hold together, and answers whether to read on: false ends
// the text with that piece.
using PieceAppender =
    std::function<bool(std::string& text, std::string_view piece, std::size_t total)>;

// What a file was when it was opened: which file, how long, and when its
// bytes and its description last changed. A file whose bytes change changes
// its times too (to the file system's own fineness), which nobody can set
// back on the time of the last change.
struct FileState {
  FileIdentity identity;
  std::uint64_t size = 0;
  std::int64_t modified_seconds = 0;
  std::int64_t modified_nanoseconds = 0;
  std::int64_t changed_seconds = 0;
  std::int64_t changed_nanoseconds = 0;

  bool operator==(const FileState&) const = default;
};

class RecordFile {
 public:
  // Opens the plain file at `path` for reading (others may go on reading it;
  // on Windows nobody may write, rename or remove it while it is open).
  // Raises EFOpenError quoting `path` exactly as passed when it cannot be
  // opened or is not a plain file (a folder, a FIFO, a device), so that
  // nothing put in a record file's place can hold the batch.
  explicit RecordFile(std::string_view path);
  ~RecordFile();
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;

  // The first `limit` bytes of the file from its start, or all of it when it
  // is shorter than that: the size taken when it was opened is read in one
  // request. EFOpenError when a read fails. The text has room to spare for
  // its conversion to be written over it (NewRecordText). Where a large file
  // is read in pieces (on Linux, beyond 64 KiB), `append`, when given, puts
  // each piece in the text, and may end the reading early; a file read in one
  // piece does not go through it.
  std::string Read(std::size_t limit, const PieceAppender& append = {}) const;

  // Which file it is, and its size, as it was opened, taken from the open
  // file itself.
  const FileIdentity& Identity() const { return opened_.identity; }
  std::uint64_t Size() const { return opened_.size; }

  // Whether the open file is still as it was opened: nothing has
  // written to it, cut it or grown it since, as far as its times show.
  bool Unchanged() const;

  // The system's handle: a descriptor on Linux, a HANDLE on Windows.
  std::intptr_t Handle() const { return handle_; }

 private:
  std::string path_;  // as the caller spelled it, for the error messages
  std::intptr_t handle_;
  FileState opened_;
};
