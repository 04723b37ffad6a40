// The error family. Every failure the program knows of is one of these
// exceptions; the message is held as code page 932 bytes, exactly as the error
// box shows it. The classes raised by the conversion itself live here, at the
// bottom of the layers; the platform adds its file and memo errors on top.
#pragma once

#include <cstddef>
#include <exception>
#include <string>
#include <string_view>

class Exception : public std::exception {
 public:
  explicit Exception(std::string message) : message_(std::move(message)) {}

  // `message_template` holds one "%s", which is replaced by `name`. The name's
  // bytes are the file system's own spelling, not code page 932, so their
  // place in the message is kept for whoever converts the message for display.
  Exception(std::string_view message_template, std::string_view name);

  const std::string& Message() const noexcept { return message_; }
  const char* what() const noexcept override { return message_.c_str(); }

  // Where a quoted file name stands in Message(); NameLength() is 0 without one.
  std::size_t NameOffset() const noexcept { return name_offset_; }
  std::size_t NameLength() const noexcept { return name_length_; }

 private:
  std::string message_;
  std::size_t name_offset_ = 0;
  std::size_t name_length_ = 0;
};

// A character read or written outside its text: "範囲チェックエラー".
class ERangeError : public Exception {
 public:
  ERangeError();
  static constexpr std::string_view kMessage =
      "\x94\xcd\x88\xcd\x83\x60\x83\x46\x83\x62\x83\x4e\x83\x47\x83\x89\x81\x5b";
};

// A record that does not fit the conversion workspace: more lines of play,
// moves, comment bytes or move numbers than its tables and codes can hold.
class ECapacityError : public Exception {
 public:
  using Exception::Exception;
};
