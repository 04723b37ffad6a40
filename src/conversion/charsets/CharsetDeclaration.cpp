#include "conversion/charsets/CharsetDeclaration.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace {

constexpr std::string_view kUtf8Value = "[UTF-8]";
constexpr std::string_view kDeclaration = "CA[UTF-8]";

// One change to the text: the bytes [from, to) give way to `with`.
struct Edit {
  std::size_t from;
  std::size_t to;
  std::string_view with;
};

bool IsBlank(char byte) {
  return byte == ' ' || byte == '\t' || byte == '\r' || byte == '\n' || byte == '\v' ||
         byte == '\f';
}
bool IsUpper(char byte) { return byte >= 'A' && byte <= 'Z'; }
bool IsLetter(char byte) { return IsUpper(byte) || (byte >= 'a' && byte <= 'z'); }

// Finds the changes, in the order of the text, and hands each to `on_edit`
// once the scan has passed its bytes for good: from then on it reads only
// bytes after the change.
template <typename OnEdit>
class Scanner {
 public:
  Scanner(std::string_view text, OnEdit& on_edit) : text_(text), on_edit_(on_edit) {}

  void Run() {
    while (at_ < text_.size()) {
      const void* found = std::memchr(text_.data() + at_, '(', text_.size() - at_);
      if (found == nullptr) break;
      at_ = static_cast<std::size_t>(static_cast<const char*>(found) - text_.data()) + 1;
      const std::size_t root = RootOfGameAt(at_);
      if (root == std::string_view::npos) continue;
      at_ = root;
      DeclareInRootNode();
      SkipRestOfTree();
    }
  }

 private:
  std::size_t SkipBlanks(std::size_t at) const {
    while (at < text_.size() && IsBlank(text_[at])) ++at;
    return at;
  }

  // Where the root node's properties begin for a "(" that ends right before
  // `at`: after its ";", or at `at` itself for properties with no ";"; npos
  // when what follows the "(" is no game.
  std::size_t RootOfGameAt(std::size_t at) const {
    const std::size_t first = SkipBlanks(at);
    if (first < text_.size() && text_[first] == ';') return first + 1;
    std::size_t end = first;
    bool upper = false;
    while (end < text_.size() && IsLetter(text_[end])) upper |= IsUpper(text_[end++]);
    end = SkipBlanks(end);
    if (upper && end < text_.size() && text_[end] == '[') return at;
    return std::string_view::npos;
  }

  // From the "[" at `at` to just past the "]" that closes the value: the first
  // "]" not escaped, that is with an even run of "\" before it; npos for a
  // value never closed.
  std::size_t ValueEnd(std::size_t at) const {
    std::size_t from = at + 1;
    while (from < text_.size()) {
      const void* found = std::memchr(text_.data() + from, ']', text_.size() - from);
      if (found == nullptr) break;
      const auto close = static_cast<std::size_t>(static_cast<const char*>(found) - text_.data());
      std::size_t backslashes = 0;
      while (close - backslashes > at + 1 && text_[close - backslashes - 1] == '\\') ++backslashes;
      if (backslashes % 2 == 0) return close + 1;
      from = close + 1;
    }
    return std::string_view::npos;
  }

  // Past the value at `at`: a value never closed runs to the end of the text.
  std::size_t SkipValue(std::size_t at) const {
    const std::size_t end = ValueEnd(at);
    return end == std::string_view::npos ? text_.size() : end;
  }

  // The root node's properties, from at_ to the node's end (";", "(" or ")"):
  // each CA value replaced, or the declaration inserted at the node's start.
  void DeclareInRootNode() {
    const std::size_t node = at_;
    bool declared = false;
    while (at_ < text_.size()) {
      const char byte = text_[at_];
      if (byte == ';' || byte == '(' || byte == ')') break;
      if (byte == '[') {  // a value with no name before it
        at_ = SkipValue(at_);
        continue;
      }
      if (!IsLetter(byte)) {
        ++at_;
        continue;
      }
      // The name as FF[4] reads it, every letter counted: the lower-case
      // letters that FF[3] let a name hold make it another name here, as they
      // do for the readers of today.
      const std::size_t name_start = at_;
      while (at_ < text_.size() && IsLetter(text_[at_])) ++at_;
      const std::string_view name = text_.substr(name_start, at_ - name_start);
      at_ = SkipBlanks(at_);
      // CA takes one value: the first is replaced and any other is left as it
      // stands, as is a value never closed, which runs to the end of the text.
      if (name == "CA" && at_ < text_.size() && text_[at_] == '[') {
        const std::size_t value_end = ValueEnd(at_);
        if (value_end != std::string_view::npos) {
          on_edit_(Edit{at_, value_end, kUtf8Value});
          declared = true;
          at_ = SkipBlanks(value_end);
        }
      }
      while (at_ < text_.size() && text_[at_] == '[') at_ = SkipBlanks(SkipValue(at_));
    }
    if (!declared) on_edit_(Edit{node, node, kDeclaration});
  }

  // On to the ")" that closes the game tree, over values and sub-trees.
  void SkipRestOfTree() {
    int depth = 1;
    while (at_ < text_.size()) {
      const char byte = text_[at_];
      if (byte == '[') {
        at_ = SkipValue(at_);
        continue;
      }
      ++at_;
      if (byte == '(') {
        ++depth;
      } else if (byte == ')' && --depth == 0) {
        return;
      }
    }
  }

  std::string_view text_;
  OnEdit& on_edit_;
  std::size_t at_ = 0;
};

template <typename OnEdit>
void ScanForEdits(std::string_view text, OnEdit on_edit) {
  Scanner<OnEdit>(text, on_edit).Run();
}

}  // namespace

// The changes are made in the text's own storage, in two scans and no more
// memory than the longer of the text and the result: the first scan finds how
// far the text grows, at most, up to any change (`lead`); the text is moved
// that far towards the end, and the second scan reads it there and writes the
// result from the start. Up to each change the result has grown by at most
// `lead`, so the writing never reaches bytes the scan has still to read.
void DeclareUtf8Charset(std::string& text) {
  std::ptrdiff_t growth = 0;
  std::ptrdiff_t lead = 0;
  bool changed = false;
  ScanForEdits(text, [&](const Edit& edit) {
    growth += static_cast<std::ptrdiff_t>(edit.with.size()) -
              static_cast<std::ptrdiff_t>(edit.to - edit.from);
    lead = std::max(lead, growth);
    changed = true;
  });
  if (!changed) return;

  const std::size_t old_size = text.size();
  const auto shift = static_cast<std::size_t>(lead);
  if (shift > 0) {
    text.reserve(old_size + shift);
    text.resize(old_size + shift);
    std::memmove(text.data() + shift, text.data(), old_size);
  }
  char* data = text.data();
  const std::string_view moved(data + shift, old_size);
  std::size_t written = 0;
  std::size_t copied_to = 0;  // in `moved`: the bytes before it are in the result
  const auto copy_up_to = [&](std::size_t end) {
    std::memmove(data + written, moved.data() + copied_to, end - copied_to);
    written += end - copied_to;
  };
  ScanForEdits(moved, [&](const Edit& edit) {
    copy_up_to(edit.from);
    std::memcpy(data + written, edit.with.data(), edit.with.size());
    written += edit.with.size();
    copied_to = edit.to;
  });
  copy_up_to(old_size);
  text.resize(written);
}
