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

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace mark_search {

inline constexpr std::size_t kNone = std::string_view::npos;

// Index of the first occurrence of the `length`-byte mark (1 or 2) at or
// after `from`, or kNone; `from` lies at least eight bytes before the end.
std::size_t Far(std::string_view text, std::size_t from, char first, char second,
                std::size_t length) noexcept;

// The high bit of every byte of the eight at `at` that equals `byte`, and no
// other bit.
inline std::uint64_t Matches(const char* at, char byte) noexcept {
  std::uint64_t word;
  std::memcpy(&word, at, sizeof word);
  constexpr std::uint64_t kLow = 0x7F7F7F7F7F7F7F7Full;
  const std::uint64_t x = word ^ (0x0101010101010101ull * static_cast<unsigned char>(byte));
  return ~(((x & kLow) + kLow) | x | kLow);
}

}  // namespace mark_search

// What a scan of the record as SGF found out about the marks ")" and ";"
// on its way, so that the reader by marks need not search the whole text for
// them again: whether the text holds "))" or ")\r\n)" anywhere, and where
// its first two ";" stand. Each is known only when the scan could tell.
struct KnownMarks {
  enum class Answer { kUnknown, kNo, kYes };
  Answer tree_notation = Answer::kUnknown;
  std::size_t first_node = mark_search::kNone;  // kNone: not known
  std::size_t second_node = mark_search::kNone;
};

// One mark of `Length` bytes (1 or 2) and its next occurrence.
template <std::size_t Length>
class ForwardMark {
  static_assert(Length == 1 || Length == 2);

 public:
  static constexpr std::size_t kNone = mark_search::kNone;

  explicit constexpr ForwardMark(const char (&mark)[Length + 1]) noexcept
      : first_(mark[0]), second_(mark[Length - 1]) {}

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
  // Marks mostly stand a few bytes ahead. The first three bytes are looked at
  // one by one: a move's next tag or node mostly stands right there ("];B["),
  // and a branch per byte, which the processor predicts, gives the answer
  // without the caller's next step waiting for the bytes to be compared (the
  // reader's offset would otherwise chain every move to the search before
  // it). Then the next eight bytes are looked at all at once, and only a
  // longer stretch is searched by the call.
  std::size_t Search(std::size_t from) const noexcept {
    const std::size_t size = text_.size();
    if (from + 2 + Length <= size) {
      const char* const at = text_.data() + from;
      if (MarkAt(at)) return from;
      if (MarkAt(at + 1)) return from + 1;
      if (MarkAt(at + 2)) return from + 2;
    }
    if constexpr (std::endian::native == std::endian::little) {
      if (from + 8 + Length <= size) {
        const char* const at = text_.data() + from;
        std::uint64_t found = mark_search::Matches(at, first_);
        if constexpr (Length == 2) found &= mark_search::Matches(at + 1, second_);
        if (found != 0) return from + static_cast<std::size_t>(std::countr_zero(found)) / 8;
        return mark_search::Far(text_, from + 8, first_, second_, Length);
      }
    }
    for (std::size_t at = from; at + Length <= size; ++at) {
      if (text_[at] == first_ && (Length == 1 || text_[at + Length - 1] == second_)) return at;
    }
    return kNone;
  }

  bool MarkAt(const char* at) const noexcept {
    return at[0] == first_ && (Length == 1 || at[Length - 1] == second_);
  }

  char first_;
  char second_;
  std::string_view text_;
  std::size_t searched_from_ = kNone;
  std::size_t next_ = kNone;
};

// Every mark the reader recognises, over one record's text.
struct RecordMarks {
  ForwardMark<1> Node{";"};
  ForwardMark<2> BlackMove{"B["};
  ForwardMark<2> WhiteMove{"W["};
  ForwardMark<2> Comment{"C["};
  ForwardMark<1> Open{"("};
  ForwardMark<1> Close{")"};
  ForwardMark<2> GameStart{"(;"};

  void Restart(std::string_view text) noexcept {
    Node.Restart(text);
    BlackMove.Restart(text);
    WhiteMove.Restart(text);
    Comment.Restart(text);
    Open.Restart(text);
    Close.Restart(text);
    GameStart.Restart(text);
  }
};
