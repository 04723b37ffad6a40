#include "conversion/marks/CommentEnd.h"

#include <algorithm>

#include "conversion/charsets/LeadBytes.h"
#include "conversion/charsets/Utf8.h"

// The walk is not made byte by byte from the body's start. Every "]" byte is
// a candidate, found by a plain search, and only the bytes right before it
// are looked at: any byte that is neither a lead byte nor "\" ends whatever
// character or escape it belongs to, so the walk would stand at a character's
// start right after it. From there only the lead bytes and backslashes up to
// the candidate decide whether the walk reaches it on its own. These stretches
// lie between one candidate and the next, so a byte is looked at twice at most.
std::size_t CommentEnd::Find(std::size_t body, std::size_t longest) {
  std::size_t bracket = first_bracket_.NextFrom(body);
  if (bracket == kNone) return kNone;
  // A "]" beyond the longest body could only close a body too long.
  const std::string_view searched = text_.substr(0, std::min(text_.size(), body + longest + 1));
  const auto* const data = reinterpret_cast<const unsigned char*>(text_.data());
  while (bracket < searched.size()) {
    // Mostly the byte before the "]" settles it: it is the body's first byte,
    // or the byte before is neither a lead byte nor a backslash.
    const unsigned char before = bracket > body ? data[bracket - 1] : 0;
    if (before != '\\' && !IsLeadByte(before)) return bracket;
    // Otherwise the walk over the stretch before it tells; a "]" taken along
    // is passed, and the next one looked for after it.
    const std::size_t after = WalkTo(body, bracket);
    if (after == bracket) return bracket;
    bracket = searched.find(']', after);
  }
  // The walk passed the longest body, or ran to the end of the text.
  return text_.size() - body > longest ? kTooLong : kNone;
}

std::size_t CommentEnd::WalkTo(std::size_t body, std::size_t bracket) {
  const auto* const data = reinterpret_cast<const unsigned char*>(text_.data());
  std::size_t at = bracket;
  while (at > body && (data[at - 1] == '\\' || IsLeadByte(data[at - 1]))) --at;
  while (at < bracket) {
    if (data[at] == '\\') ++at;  // the escape takes the next character along, "]" too
    at += IsLeadByte(data[at]) && DoubleByte() ? 2 : 1;
  }
  return at;
}

bool CommentEnd::DoubleByte() {
  if (walk_ == Walk::kUndecided) walk_ = IsValidUtf8(text_) ? Walk::kUtf8 : Walk::kCodePage932;
  return walk_ == Walk::kCodePage932;
}
