// The platform's errors beyond those the conversion raises, with their
// messages as code page 932 bytes, and the rule by which the error box shows a
// message.
#pragma once

#include <string>
#include <string_view>

#include "conversion/marks/Exception.h"

// A file that cannot be opened for reading: "ファイル %s は開けません".
class EFOpenError : public Exception {
 public:
  explicit EFOpenError(std::string_view path) : Exception(kTemplate, path) {}
  static constexpr std::string_view kTemplate =
      "\x83\x74\x83\x40\x83\x43\x83\x8b %s \x82\xcd\x8a\x4a\x82\xaf\x82\xdc\x82\xb9\x82\xf1";
};

// A file that cannot be created: "ファイル %s を作成できません".
class EFCreateError : public Exception {
 public:
  explicit EFCreateError(std::string_view path) : Exception(kTemplate, path) {}
  static constexpr std::string_view kTemplate =
      "\x83\x74\x83\x40\x83\x43\x83\x8b %s "
      "\x82\xf0\x8d\xec\x90\xac\x82\xc5\x82\xab\x82\xdc\x82\xb9\x82\xf1";
};

// Fewer bytes written than asked: "ストリームへの書き込みエラー".
class EWriteError : public Exception {
 public:
  EWriteError() : Exception(std::string(kMessage)) {}
  static constexpr std::string_view kMessage =
      "\x83\x58\x83\x67\x83\x8a\x81\x5b\x83\x80\x82\xd6\x82\xcc\x8f\x91\x82\xab\x8d\x9e\x82\xdd"
      "\x83\x47\x83\x89\x81\x5b";
};

// A text too large for the memo: "文字列の大きさが メモ の制限を越えました".
class EInvalidOperation : public Exception {
 public:
  EInvalidOperation() : Exception(std::string(kMessage)) {}
  static constexpr std::string_view kMessage =
      "\x95\xb6\x8e\x9a\x97\xf1\x82\xcc\x91\xe5\x82\xab\x82\xb3\x82\xaa \x83\x81\x83\x82 "
      "\x82\xcc\x90\xa7\x8c\xc0\x82\xf0\x89\x7a\x82\xa6\x82\xdc\x82\xb5\x82\xbd";
};

// Memory that ran out (the C++ library's std::bad_alloc, which the platform
// raises as this error of its family): "メモリが足りません" ("Out of memory").
class EOutOfMemory : public Exception {
 public:
  EOutOfMemory() : Exception(std::string(kMessage)) {}
  static constexpr std::string_view kMessage =
      "\x83\x81\x83\x82\x83\x8a\x82\xaa\x91\xab\x82\xe8\x82\xdc\x82\xb9\x82\xf1";
};

// A window or control the system would not create: "Win32 Error.  Code: "
// and the system's error code.
class EWin32Error : public Exception {
 public:
  explicit EWin32Error(unsigned long code)
      : Exception(std::string(kPrefix).append(std::to_string(code))) {}
  static constexpr std::string_view kPrefix = "Win32 Error.  Code: ";
};

// The error box's text for a message: a full stop is appended when the
// message's last byte sorts after "." (so "." and ")" get none, nor does an
// empty message).
std::string WithFullStop(std::string_view message);
