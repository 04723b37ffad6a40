// The memo's load and save on files, apart from the memo, so that the size
// limit can be given (the memo passes its own capacity).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/files/FileIdentity.h"

class RecordFile;

// The text a load of `file` gives: the file's bytes up to the first zero
// byte, line breaks normalised to CR LF. Raises EFOpenError when the file
// cannot be read, EInvalidOperation when that text would be longer than
// `capacity` bytes. `held_zero`, when given, is set when the file held a zero
// byte. At most `capacity` + 1 bytes are ever read, so a huge file costs no
// more memory than a text at the limit.
std::string LoadRecordText(const RecordFile& file, std::size_t capacity, bool* held_zero = nullptr);

// The file's bytes as they stand, when they hold a zero byte: a record in
// UTF-16, or one with a stray zero byte, which a load would cut short. Empty
// when the file holds no zero byte, or more bytes than `capacity`. Raises
// EFOpenError when the file cannot be read.
std::string LoadWholeFileHoldingZero(const RecordFile& file, std::size_t capacity);

// Writes `text` byte for byte to the file at `path`, through a temporary file
// that replaces the old one only when complete; a writer that takes part of
// the text at a time is given the rest until it is all written. Raises
// EFCreateError when the file cannot be created or when what stands at `path`
// is the file `spared` identifies, EWriteError when a write takes no bytes
// (the disk is full, say). `copy_from`, when given, is the file that `text`
// was loaded from, byte for byte: the output is then copied from that file by
// the system where it can be (FileWriter::CopyFrom), and written from `text`
// where it cannot; the bytes saved are `text`'s either way.
void SaveRecordText(std::string_view path, std::string_view text, const FileIdentity& spared = {},
                    const RecordFile* copy_from = nullptr);
