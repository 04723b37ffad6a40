// File streams: an output file saved so that it never stands half-written,
// written from memory or copied by the system from the record file it is the
// bytes of (RecordFile.h, which reads records). The operating system's side
// lives in FileWriter_posix.cpp (its temporary files in
// TemporaryFiles_posix.cpp) and in FileStream_win32.cpp; this header holds no
// system type.
//
// A save goes to a temporary file in the target's own folder, and only once
// every byte is written does that file take the target's name (a rename, which
// replaces whatever stands at the name, a symbolic link included, without
// following it). A save that fails on the way removes the temporary file and
// leaves an earlier file of that name as it was. On Linux the temporary file
// has no name at all while it is written (where the file system allows), and
// otherwise its name is removed if SIGTERM, SIGINT or SIGHUP ends the program,
// so that no killed save leaves a file behind. An unnamed file whose target
// name is free when it is complete takes that name directly, with no
// temporary name in between.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/files/FileIdentity.h"
#include "platform/files/RecordFile.h"

// One save in progress.
class FileWriter {
 public:
  virtual ~FileWriter() = default;

  // Writes `bytes` and answers how many were written: fewer than asked when
  // the write failed (a full disk, an I/O error). The system's writers write
  // a large text in as many requests as it takes.
  virtual std::size_t Write(std::string_view bytes) = 0;

  // Fills the output, before anything is written to it, with the first
  // `count` bytes of `file` by the system, where `file` is still as it was
  // opened (RecordFile::Unchanged) and the file systems can: answers how many
  // bytes it copied, from the start, for the rest to be written. 0, with the
  // output as it was, where nothing could be copied: the file has changed
  // since it was opened, the system or the file systems have no such copy,
  // or this writer has none (the default). What is copied is never anything
  // but the bytes the file held when it was opened.
  virtual std::size_t CopyFrom(const RecordFile& /*file*/, std::size_t /*count*/) { return 0; }

  // Closes the file and puts it in place of the target. Raises EWriteError
  // when the written bytes could not be closed out, EFCreateError when the
  // target's name cannot be taken (a folder bears it). After an error, as
  // after destruction without Commit, the temporary file is gone and the
  // target is as it was.
  virtual void Commit() = 0;
};

// The system's writer for a save to `path`: creates the temporary file, with
// the permissions a newly created file gets. Raises EFCreateError quoting
// `path` exactly as passed when the file cannot be created there (no such
// folder, a folder or a read-only file bears the name, access denied), or
// when what stands at `path` is the file `spared` identifies (IdentityAt), so
// that a save never replaces the file it was made from.
std::unique_ptr<FileWriter> NewSystemFileWriter(std::string_view path,
                                                const FileIdentity& spared = {});

#ifndef _WIN32
// Whether saves may begin in an unnamed file (the default). Tests turn it off
// to take the named way on file systems that would not need it.
void AllowUnnamedTemporaryFiles(bool allowed);
#endif

// The seam through which every save opens its writer, so that tests can hand
// out a writer that fails after a number of bytes. Without a factory set (the
// program never sets one) saves use NewSystemFileWriter.
using FileWriterFactory = std::function<std::unique_ptr<FileWriter>(std::string_view path)>;
// Installs `factory` for every save from now on; an empty one restores the
// system's writer.
void SetFileWriterFactory(FileWriterFactory factory);
// A writer for a save to `path` that refuses, as NewSystemFileWriter does, to
// replace the file `spared` identifies, whichever writer is installed.
std::unique_ptr<FileWriter> OpenFileWriter(std::string_view path, const FileIdentity& spared = {});
