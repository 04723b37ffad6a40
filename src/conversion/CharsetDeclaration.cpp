#include "conversion/CharsetDeclaration.h"

#include <cstddef>
#include <cstring>
#include <vector>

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

class Scanner {
 public:
  explicit Scanner(std::string_view text) : text_(text) {}

  std::vector<Edit> Edits() {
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
    return std::move(edits_);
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
          edits_.push_back({at_, value_end, kUtf8Value});
          declared = true;
        }
      }
      while (at_ < text_.size() && text_[at_] == '[') at_ = SkipBlanks(SkipValue(at_));
    }
    if (!declared) edits_.push_back({node, node, kDeclaration});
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
  std::size_t at_ = 0;
  std::vector<Edit> edits_;
};

}  // namespace

// The changes are made in the text's own storage. The bytes between two
// changes (a stretch) each move by the growth of the changes before them:
// first those that move towards the start, from the first to the last, then
// those that move towards the end, from the last to the first, so that no
// stretch is written over before it has moved; then the changes' own bytes.
void DeclareUtf8Charset(std::string& text) {
  const std::vector<Edit> edits = Scanner(text).Edits();
  if (edits.empty()) return;
  const std::size_t old_size = text.size();
  std::ptrdiff_t growth = 0;
  // shifts[k]: how far the stretch before edit k (k == size: the last one)
  // moves.
  std::vector<std::ptrdiff_t> shifts;
  shifts.reserve(edits.size() + 1);
  for (const Edit& edit : edits) {
    shifts.push_back(growth);
    growth += static_cast<std::ptrdiff_t>(edit.with.size()) -
              static_cast<std::ptrdiff_t>(edit.to - edit.from);
  }
  shifts.push_back(growth);
  if (growth > 0) text.resize(old_size + static_cast<std::size_t>(growth));

  char* data = text.data();
  const auto stretch_from = [&](std::size_t k) { return k == 0 ? 0 : edits[k - 1].to; };
  const auto stretch_to = [&](std::size_t k) {
    return k == edits.size() ? old_size : edits[k].from;
  };
  const auto move = [&](std::size_t k) {
    const std::size_t from = stretch_from(k);
    std::memmove(data + static_cast<std::ptrdiff_t>(from) + shifts[k], data + from,
                 stretch_to(k) - from);
  };
  for (std::size_t k = 0; k <= edits.size(); ++k) {
    if (shifts[k] < 0) move(k);
  }
  for (std::size_t k = edits.size() + 1; k-- > 0;) {
    if (shifts[k] > 0) move(k);
  }
  for (std::size_t k = 0; k < edits.size(); ++k) {
    std::memcpy(data + static_cast<std::ptrdiff_t>(edits[k].from) + shifts[k], edits[k].with.data(),
                edits[k].with.size());
  }
  if (growth < 0) text.resize(old_size - static_cast<std::size_t>(-growth));
}
