// The line-break normalisation a record file's bytes go through on their way
// into the memo: every line break becomes CR LF. A byte of the code page 932
// lead-byte set takes the byte after it along unchanged, whatever it is, so
// the second byte of a double-byte character is never read as a CR or LF:
//
//   CR LF                    stays CR LF
//   CR not followed by LF    becomes CR LF
//   LF not after such a CR   becomes CR LF
//   lead byte + any byte     both copied as they are (a final lead byte alone)
//   any other byte           copied
//
// Each byte is judged only by the byte before it and the byte after it, so
// zero bytes are neither made nor removed, and cutting a text at its first
// zero byte before or after normalising gives the same bytes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The length `bytes` has once normalised: its own length plus one for every
// lone CR and every lone LF. Never more than twice the length.
std::size_t NormalisedLength(std::string_view bytes);

// `bytes` with every line break normalised. When nothing has to change the
// string comes back as it was given, moved, not copied; when its storage has
// room for the normalised text, the text is normalised where it stands.
std::string NormaliseLineBreaks(std::string bytes);

// The same normalisation for a text that arrives in pieces (a large file as
// it is read), each appended to the text normalised as it comes, while its
// bytes are fresh in the processor's cache: no pass over the whole text
// afterwards. A CR that ends a piece waits for the byte after it. Where the
// text's storage has no room for the CRs and LFs that the breaks add, the rest
// is appended as it comes, to be normalised whole afterwards
// (NormaliseLineBreaks), which changes nothing in what is normalised already.
class LineBreakAppender {
 public:
  // Appends `piece`; `total` is how many bytes the pieces hold together.
  void Append(std::string& text, std::string_view piece, std::size_t total);
  // Ends the text, after its last piece: answers whether it is normalised
  // whole, or has the rest to be normalised still.
  bool Finish(std::string& text);
  // Whether any piece came.
  bool Used() const { return used_; }

 private:
  // Whether the text has room for `more` bytes beyond the pieces, which are
  // then counted as added.
  bool Widens(const std::string& text, std::size_t more);

  std::size_t total_ = 0;
  std::size_t added_ = 0;  // the CRs and LFs the breaks added so far
  bool used_ = false;
  bool raw_ = false;      // out of room: the pieces are appended as they are
  bool held_cr_ = false;  // the last piece ended in a CR, not yet in the text
  // What the next piece follows: whether its first byte starts a character,
  // the byte before it, and whether that is a CR that starts a character.
  bool first_starts_ = true;
  char before_ = '\0';
  bool before_cr_starts_ = false;
};
