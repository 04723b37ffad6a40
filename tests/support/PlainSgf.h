// A small reader of SGF games for the tests, written apart from the program's
// own reading (conversion/sgf), so that a test can judge the program's outputs
// by a reading the program does not share. It reads the inline layout, of
// which standard tree notation is a case, by the rules the program documents:
//
//   - Between games everything is text; a "(" there begins a game when ";",
//     "(" or a property of capital letters follows it (blanks aside).
//   - Inside a game stand blanks, ";", "(", ")" and properties; anything else,
//     or a value never closed, and the text is not SGF.
//   - A value ends at its first "]" that is not taken along: "\" takes the
//     character after it, and a lead byte the byte after it. A game's lead
//     bytes come from the first value of its root's CA (code page 932 for
//     none or a name not known, 0x81..0xFE for GBK, GB18030 and Big5, none
//     for every other charset), read first with code page 932's; a text that
//     is UTF-8 as a whole has none.
//   - A "(" right after a node opens a variation of it; after the ")" the line
//     goes on from that node, its rest the node's first child. A property
//     with no ";" before it in its line begins a node of its own. A line left
//     open at the end of the text is closed there.
//
// Standard tree notation, besides: every line closed, no node after a
// variation in its line, no line that holds no node or begins with "(", and
// no node without its ";" but a game's root.
#pragma once

#include <array>
#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "conversion/charsets/DeclaredCharset.h"
#include "conversion/charsets/Utf8.h"

namespace testing_support {

struct PlainNode {
  std::vector<std::string> properties;  // each "ID[value]...[value]", blanks left out
  std::vector<std::size_t> children;    // in order: the rest of the line first
};

struct PlainRecord {
  bool readable = false;
  bool tree_notation = false;
  std::vector<PlainNode> nodes;  // node 0 stands for the collection: its children are the games
};

namespace plain_sgf {

constexpr std::size_t kNone = std::string_view::npos;
using LeadBytes = std::array<bool, 256>;

inline bool Blank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}
inline bool Letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
inline std::size_t SkipBlanks(std::string_view text, std::size_t at) {
  while (at < text.size() && Blank(text[at])) ++at;
  return at;
}

inline LeadBytes Leads(int from, int to) {
  LeadBytes lead{};
  for (int byte = from; byte <= to; ++byte) lead[static_cast<std::size_t>(byte)] = true;
  return lead;
}
inline LeadBytes CodePage932Leads() {
  LeadBytes lead = Leads(0x81, 0x9F);
  for (int byte = 0xE0; byte <= 0xFC; ++byte) lead[static_cast<std::size_t>(byte)] = true;
  return lead;
}
inline LeadBytes LeadsNamed(std::string_view declared) {
  const Charset* charset = CharsetNamed(declared);
  if (charset == nullptr || charset->form == CharacterForm::kCodePage932) return CodePage932Leads();
  if (charset->form == CharacterForm::kDoubleByte || charset->form == CharacterForm::kGb18030) {
    return Leads(0x81, 0xFE);
  }
  return LeadBytes{};
}

// The index of the "]" closing the value whose bytes begin at `at`; kNone when
// the text ends first.
inline std::size_t ValueEnd(std::string_view text, std::size_t at, const LeadBytes& lead) {
  while (at < text.size()) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte == ']') return at;
    if (byte == '\\' && ++at >= text.size()) return kNone;
    at += lead[static_cast<unsigned char>(text[at])] ? 2 : 1;
  }
  return kNone;
}

// A property from its identifier at `at` on: "ID[value]..." into `out`, and
// the index after its last value; kNone where it is no property.
inline std::size_t Property(std::string_view text, std::size_t at, const LeadBytes& lead,
                            std::string& out) {
  const std::size_t id = at;
  while (at < text.size() && Letter(text[at])) ++at;
  out.assign(text.substr(id, at - id));
  at = SkipBlanks(text, at);
  if (at >= text.size() || text[at] != '[') return kNone;
  while (at < text.size() && text[at] == '[') {
    const std::size_t close = ValueEnd(text, at + 1, lead);
    if (close == kNone) return kNone;
    out.append(text.substr(at, close + 1 - at));
    at = SkipBlanks(text, close + 1);
  }
  return at;
}

inline bool BeginsGame(std::string_view text, std::size_t at) {
  at = SkipBlanks(text, at);
  if (at < text.size() && (text[at] == ';' || text[at] == '(')) return true;
  const std::size_t id = at;
  while (at < text.size() && text[at] >= 'A' && text[at] <= 'Z') ++at;
  at = SkipBlanks(text, at);
  return at > id && at < text.size() && text[at] == '[';
}

// The lead bytes of the game whose "(" ends right before `at`: those of the
// first CA of its root, its first node, wherever it stands (lines opened and
// closed before it hold no node). The root is read with code page 932's lead
// bytes up to the CA, passing over what is no property (an identifier with no
// "[", any other character whole) as far as its end: ";", "(", ")" or a value
// never closed.
inline LeadBytes GameLeads(std::string_view text, std::size_t at) {
  const LeadBytes cp932 = CodePage932Leads();
  for (int depth = 1; at < text.size(); ++at) {
    if (text[at] == '(') {
      ++depth;
    } else if (text[at] == ')') {
      if (--depth == 0) return cp932;  // the game ends with no node
    } else if (!Blank(text[at])) {
      break;
    }
  }
  if (at < text.size() && text[at] == ';') ++at;
  std::string property;
  while (at < text.size()) {
    const char c = text[at];
    if (c == ';' || c == '(' || c == ')') break;
    if (Blank(c)) {
      ++at;
    } else if (Letter(c)) {
      std::size_t id_end = at;
      while (id_end < text.size() && Letter(text[id_end])) ++id_end;
      const std::size_t after = SkipBlanks(text, id_end);
      if (after >= text.size() || text[after] != '[') {
        at = id_end;
        continue;
      }
      const std::size_t end = Property(text, at, cp932, property);
      if (end == kNone) break;
      if (property.starts_with("CA[")) {
        return LeadsNamed(property.substr(3, ValueEnd(property, 3, cp932) - 3));
      }
      at = end;
    } else {
      at += cp932[static_cast<unsigned char>(c)] ? 2 : 1;
    }
  }
  return cp932;
}

class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  PlainRecord Read() {
    record_.nodes.assign(1, PlainNode{});
    const bool utf8 = IsValidUtf8(text_);
    std::size_t at = 0;
    while ((at = text_.find('(', at)) != kNone) {
      ++at;
      if (!BeginsGame(text_, at)) continue;
      lead_ = utf8 ? LeadBytes{} : GameLeads(text_, at);
      at = Game(at);
      if (at == kNone) return std::move(record_);
    }
    record_.readable = true;
    record_.tree_notation = tree_;
    return std::move(record_);
  }

 private:
  struct Line {
    std::size_t parent;
    std::size_t last = kNone;
    bool after_variation = false;
  };

  // The game whose "(" stands before `at`: the index after its last ")", or
  // kNone where it is no SGF.
  std::size_t Game(std::size_t at) {
    lines_.assign(1, Line{0});
    bool node_open = false;
    bool game_root = true;
    while (at < text_.size()) {
      const char c = text_[at];
      if (Blank(c)) {
        ++at;
      } else if (c == ';') {
        AddNode();
        node_open = true;
        game_root = false;
        ++at;
      } else if (c == '(') {
        const Line& line = lines_.back();
        if (line.last == kNone) tree_ = false;  // a line that begins with "("
        lines_.push_back(Line{line.last != kNone ? line.last : line.parent});
        node_open = game_root = false;
        ++at;
      } else if (c == ')') {
        if (lines_.back().last == kNone) tree_ = false;  // a line with no node
        lines_.pop_back();
        if (lines_.empty()) return at + 1;
        lines_.back().after_variation = true;
        node_open = game_root = false;
        ++at;
      } else if (Letter(c)) {
        std::string property;
        const std::size_t end = Property(text_, at, lead_, property);
        if (end == kNone) return kNone;
        if (!node_open) {
          if (!game_root) tree_ = false;  // a node without its ";"
          AddNode();
          node_open = true;
          game_root = false;
        }
        record_.nodes[lines_.back().last].properties.push_back(std::move(property));
        at = end;
      } else {
        return kNone;
      }
    }
    tree_ = false;  // left open
    return at;
  }

  void AddNode() {
    Line& line = lines_.back();
    if (line.after_variation) tree_ = false;
    const std::size_t node = record_.nodes.size();
    record_.nodes.emplace_back();
    auto& siblings = record_.nodes[line.last == kNone ? line.parent : line.last].children;
    if (line.last == kNone) {
      siblings.push_back(node);  // a variation, after those before it
    } else {
      siblings.insert(siblings.begin(), node);  // the rest of the line
    }
    line.last = node;
  }

  std::string_view text_;
  PlainRecord record_;
  LeadBytes lead_{};
  std::vector<Line> lines_;
  bool tree_ = true;
};

// A move's pass, "B[]" or "W[]", as "B[tt]" or "W[tt]".
inline std::string PassAsTt(const std::string& property) {
  return property == "B[]" || property == "W[]" ? property.substr(0, 2) + "tt]" : property;
}

}  // namespace plain_sgf

inline PlainRecord ReadPlainSgf(std::string_view text) { return plain_sgf::Reader(text).Read(); }

// How often each property ("ID[value]...") stands in the record's games, a
// move's pass counted as "tt".
inline std::map<std::string, int> PropertyCounts(const PlainRecord& record) {
  std::map<std::string, int> counts;
  for (std::size_t node = 1; node < record.nodes.size(); ++node) {
    for (const std::string& property : record.nodes[node].properties) {
      ++counts[plain_sgf::PassAsTt(property)];
    }
  }
  return counts;
}

// Whether `a` and `b` hold the same games: the same trees, node by node, each
// node the same properties in the same order (a move's pass "tt" or "").
inline bool SamePlainGames(const PlainRecord& a, const PlainRecord& b) {
  std::vector<std::pair<std::size_t, std::size_t>> todo{{0, 0}};
  while (!todo.empty()) {
    const auto [x, y] = todo.back();
    todo.pop_back();
    const PlainNode& p = a.nodes[x];
    const PlainNode& q = b.nodes[y];
    if (p.properties.size() != q.properties.size() || p.children.size() != q.children.size()) {
      return false;
    }
    for (std::size_t k = 0; k < p.properties.size(); ++k) {
      if (plain_sgf::PassAsTt(p.properties[k]) != plain_sgf::PassAsTt(q.properties[k])) {
        return false;
      }
    }
    for (std::size_t k = 0; k < p.children.size(); ++k) {
      todo.emplace_back(p.children[k], q.children[k]);
    }
  }
  return true;
}

}  // namespace testing_support
