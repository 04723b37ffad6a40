// The memo's load and save on files, apart from the memo, so that the size
// limit can be given (the memo passes its own capacity).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/files/FileIdentity.h"

// The text a load of the file at `path` gives: the file's bytes up to the
// first zero byte, line breaks normalised to CR LF. Raises EFOpenError when
// the file cannot be opened, EInvalidOperation when that text would be longer
// than `capacity` bytes. `held_zero`, when given, is set when the file held
// a zero byte. At most `capacity` + 1 bytes are ever read, so a huge
// file costs no more memory than a text at the limit. `read_from`, when given,
// is set to the identity of the file read.
std::string LoadRecordText(std::string_view path, std::size_t capacity,
                           FileIdentity* read_from = nullptr, bool* held_zero = nullptr);

// The file's bytes as they stand, when they hold a zero byte: a record in
// UTF-16, or one with a stray zero byte, which a load would cut short. Empty
// when the file holds no zero byte, or more bytes than `capacity`. Raises
// EFOpenError when the file cannot be opened.
std::string LoadWholeFileHoldingZero(std::string_view path, std::size_t capacity,
                                     FileIdentity* read_from = nullptr);

// Writes `text` byte for byte to the file at `path`, through a temporary file
// that replaces the old one only when complete; a writer that takes part of
// the text at a time is given the rest until it is all written. Raises
// EFCreateError when the file cannot be created or when what stands at `path`
// is the file `spared` identifies, EWriteError when a write takes no bytes
// (the disk is full, say).
void SaveRecordText(std::string_view path, std::string_view text, const FileIdentity& spared = {});
