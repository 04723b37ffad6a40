// Where a comment's body ends: at the "]" that really closes it.
//
// The body is walked from the byte after "C[". A byte that begins a double-byte
// character of code page 932 takes the byte after it along, whatever that
// byte is (the second byte of 評 is 0x5D, "]", and of ソ 0x5C, "\"). A "\"
// takes the next character along, one byte or a double-byte character, so an
// escaped "\]" stays in the body. The first "]" the walk reaches on its own
// closes the body.
//
// A record whose whole text is valid UTF-8, and holds at least one byte above
// 0x7F, is walked without double-byte characters: UTF-8 never puts "]" or "\"
// inside a character, and its bytes paired up as code page 932 would swallow
// a closing "]". This is decided once per record, and only when a walk first
// meets a lead byte, so a record in plain ASCII never pays for it.
//
// A walk looks at no byte beyond the longest body, so each walk costs at most
// that much whatever the record holds; the UTF-8 check reads the record once.
#pragma once

#include <cstddef>
#include <string_view>

#include "conversion/marks/RecordMarks.h"

class CommentEnd {
 public:
  // The answers of Find besides the index of the closing "]".
  static constexpr std::size_t kNone = std::string_view::npos;  // the text ends first
  static constexpr std::size_t kTooLong = kNone - 1;            // the body passes the limit

  // Starts over on a new record.
  void Restart(std::string_view text) noexcept {
    text_ = text;
    first_bracket_.Restart(text);
    walk_ = Walk::kUndecided;
  }

  // The index of the "]" that closes the body beginning at index `body` of
  // the text; kNone when the walk reaches the end of the text; kTooLong when
  // it passes `longest` body bytes without reaching a closing "]". Bodies are
  // asked for in increasing order, as the reader meets them.
  std::size_t Find(std::size_t body, std::size_t longest);

 private:
  enum class Walk { kUndecided, kCodePage932, kUtf8 };

  // Where the walk from `body` stands once it has gone past the bytes before
  // the "]" at index `bracket`: at the "]" itself when it reaches it as a
  // character of its own, after it when the "]" was taken along as the second
  // byte of a double-byte character or as an escaped character.
  std::size_t WalkTo(std::size_t body, std::size_t bracket);
  // Whether lead bytes begin double-byte characters in this record.
  bool DoubleByte();

  std::string_view text_;
  // The first "]" byte at or after a body: with no "]" at all left, no walk
  // could close a body, and that is known without searching the rest of the
  // text again for every comment.
  ForwardMark<1> first_bracket_{"]"};
  Walk walk_ = Walk::kUndecided;
};
