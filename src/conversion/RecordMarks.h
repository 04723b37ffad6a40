// The marks the record reader looks for, each with the position of its next
// occurrence remembered.
//
// The reader only ever moves forward through a record: its read offset never
// goes back, and the comment openings whose closing "]" it looks for come in
// increasing order. So once a mark has been found at some position, every
// later question "where is the next one at or after here?" is answered by that
// same position until the reader has passed it, and "none" stays final. Each
// byte of the record is thus searched at most once per mark, whatever the
// record looks like.
#pragma once

#include <cstddef>
#include <string_view>

class ForwardMark {
 public:
  static constexpr std::size_t kNone = std::string_view::npos;

  // A mark of one or two bytes.
  explicit constexpr ForwardMark(std::string_view mark) noexcept
      : first_(mark[0]), second_(mark.size() > 1 ? mark[1] : '\0'), length_(mark.size()) {}

  // Starts over on a new text; nothing is searched yet.
  void Restart(std::string_view text) noexcept {
    text_ = text;
    searched_from_ = kNone;
    next_ = kNone;
  }

  // Index of the first occurrence of the mark at or after index `from` of the
  // text, or kNone. A `from` below the one last searched from is searched
  // afresh, so the answer is right for any order of calls; only forward calls
  // are cheap.
  std::size_t NextFrom(std::size_t from) noexcept {
    if (from < searched_from_ || next_ < from) {
      searched_from_ = from;
      next_ = Search(from);
    }
    return next_;
  }

 private:
  std::size_t Search(std::size_t from) const noexcept;

  char first_;
  char second_;
  std::size_t length_;
  std::string_view text_;
  std::size_t searched_from_ = kNone;
  std::size_t next_ = kNone;
};

// Every mark the reader recognises, over one record's text.
struct RecordMarks {
  ForwardMark Node{";"};
  ForwardMark BlackMove{"B["};
  ForwardMark WhiteMove{"W["};
  ForwardMark Comment{"C["};
  ForwardMark CommentEnd{"]"};
  ForwardMark Open{"("};
  ForwardMark Close{")"};
  ForwardMark GameStart{"(;"};

  void Restart(std::string_view text) noexcept {
    for (ForwardMark* mark :
         {&Node, &BlackMove, &WhiteMove, &Comment, &CommentEnd, &Open, &Close, &GameStart}) {
      mark->Restart(text);
    }
  }
};
