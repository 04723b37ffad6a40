#include "conversion/sgf/SgfRecord.h"

#include <algorithm>
#include <limits>

#include "conversion/charsets/DeclaredCharset.h"
#include "conversion/charsets/Utf8.h"
#include "conversion/marks/Capacities.h"
#include "conversion/marks/Exception.h"
#include "conversion/sgf/SgfScanner.h"
#include "conversion/sgf/ShapeCheck.h"

// Builds the record from the scanner's tokens, and hands each token to the
// shape's checks too. Each open line knows the node it hangs from and the
// last node it has read.
class SgfRecordBuilder {
 public:
  explicit SgfRecordBuilder(SgfRecord& record) : record_(record), shape_(record.text_) {}

  void Leading(std::size_t end) { shape_.Leading(end); }
  void Between(std::size_t begin, std::size_t end) { shape_.Between(begin, end); }
  const LeadByteSet& GameStart(std::size_t at);
  void Open(std::size_t at) {
    if (lines_.size() >= capacity::kNesting) throw ECapacityError(capacity::kNestedTooDeep);
    const Line& line = lines_.back();
    lines_.push_back(
        {line.last != SgfRecord::kNoNode ? line.last : line.parent, SgfRecord::kNoNode});
    node_open_ = false;
    shape_.Open(at);
  }
  void Close(std::size_t at) {
    lines_.pop_back();
    if (lines_.empty()) record_.games_.back().end = static_cast<std::uint32_t>(at + 1);
    node_open_ = false;
    shape_.Close(at);
  }
  void Node(std::size_t at) {
    AddNode(at);
    shape_.Node(at);
  }
  void Property(std::size_t id, std::size_t id_end) {
    if (!node_open_) AddNode(id);
    charset_value_ = in_root_ && record_.games_.back().charset_begin == SgfRecord::kNone &&
                     record_.text_.substr(id, id_end - id) == "CA";
    shape_.Property(id, id_end);
  }
  void Value(std::size_t begin, std::size_t end, unsigned marks) {
    if (charset_value_) {
      record_.games_.back().charset_begin = static_cast<std::uint32_t>(begin);
      record_.games_.back().charset_end = static_cast<std::uint32_t>(end);
      charset_value_ = false;
    }
    shape_.Value(begin, end, marks);
  }
  void End(bool closed) {
    lines_.clear();
    shape_.End(closed);
  }

  const ShapeCheck& Shape() const { return shape_; }

 private:
  struct Line {
    std::uint32_t parent;
    std::uint32_t last;
  };

  void AddNode(std::size_t at);

  SgfRecord& record_;
  ShapeCheck shape_;
  std::vector<Line> lines_;
  bool node_open_ = false;
  bool in_root_ = false;  // the node open is a game's root
  bool charset_value_ = false;
};

// The game's lead bytes come from its root's CA, which is looked for first,
// read with the lead bytes the record has without one.
const LeadByteSet& SgfRecordBuilder::GameStart(std::size_t at) {
  const std::string_view text = record_.text_;
  if (record_.nodes_.size() + record_.games_.size() > capacity::kNodes) {
    throw ECapacityError(capacity::kTooManyNodes);
  }
  const Charset* declared = nullptr;
  if (!record_.utf8_) {
    std::string_view value;
    const LeadByteSet& fallback = LeadBytesOf(CharsetOfGame(nullptr, false));
    if (sgf_scan::RootCharsetValue(text, at + 1, fallback, value)) declared = CharsetNamed(value);
  }
  SgfRecord::Game game{};
  game.begin = static_cast<std::uint32_t>(at);
  game.end = static_cast<std::uint32_t>(text.size());
  game.root_properties = static_cast<std::uint32_t>(at + 1);
  game.first_node = static_cast<std::uint32_t>(record_.nodes_.size());
  game.charset = CharsetOfGame(declared, record_.utf8_);
  record_.games_.push_back(game);
  lines_.push_back({0, SgfRecord::kNoNode});
  node_open_ = false;
  in_root_ = false;
  shape_.GameStart(
      at, game.charset == RecordCharset::kCodePage932 || game.charset == RecordCharset::kUtf8Text);
  return LeadBytesOf(game.charset);
}

void SgfRecordBuilder::AddNode(std::size_t at) {
  auto& nodes = record_.nodes_;
  if (nodes.size() + record_.games_.size() > capacity::kNodes) {
    throw ECapacityError(capacity::kTooManyNodes);
  }
  const auto node = static_cast<std::uint32_t>(nodes.size());
  nodes.push_back({static_cast<std::uint32_t>(at)});
  SgfRecord::Game& game = record_.games_.back();
  in_root_ = game.root == SgfRecord::kNoNode;
  if (in_root_) {
    game.root = node;
    if (record_.text_[at] == ';') game.root_properties = static_cast<std::uint32_t>(at + 1);
  }
  Line& line = lines_.back();
  if (line.last == SgfRecord::kNoNode) {
    // The line's first node: a variation of the node it hangs from, after
    // the ones before it.
    SgfRecord::Node& parent = nodes[line.parent];
    if (parent.last_child == SgfRecord::kNoNode) {
      parent.first_child = node;
    } else {
      nodes[parent.last_child].next_sibling = node;
    }
    parent.last_child = node;
  } else {
    // The rest of the line: the first child, before every variation.
    SgfRecord::Node& previous = nodes[line.last];
    nodes[node].next_sibling = previous.first_child;
    previous.first_child = node;
    if (previous.last_child == SgfRecord::kNoNode) previous.last_child = node;
  }
  line.last = node;
  node_open_ = true;
}

void SgfRecord::Read(std::string_view text) {
  text_ = text;
  readable_ = tree_notation_ = false;
  marks_ = {};
  games_.clear();
  nodes_.clear();
  nodes_.push_back({0});  // the collection
  if (text.size() >= std::numeric_limits<std::uint32_t>::max()) return;
  utf8_ = IsValidUtf8(text);
  SgfRecordBuilder builder(*this);
  readable_ = sgf_scan::Scan(text, builder);
  if (!readable_) return;
  const ShapeCheck& shape = builder.Shape();
  tree_notation_ = shape.tree_notation;
  marks_.keeps_all = shape.marks_keep_all;
  marks_.header_end = shape.header_end;
  marks_.known = shape.known;
}

std::size_t SgfRecord::GameOf(std::uint32_t node) const {
  const auto after = std::upper_bound(
      games_.begin(), games_.end(), node,
      [](std::uint32_t number, const Game& game) { return number < game.first_node; });
  return static_cast<std::size_t>(after - games_.begin()) - 1;
}

std::string_view SgfRecord::Leading() const {
  return games_.empty() ? text_ : text_.substr(0, games_.front().begin);
}

std::string_view SgfRecord::After(std::size_t game) const {
  const std::size_t end = game + 1 < games_.size() ? games_[game + 1].begin : text_.size();
  return text_.substr(games_[game].end, end - games_[game].end);
}

bool SgfRecord::OnlyBlanksAfterGames() const {
  for (std::size_t game = 0; game < games_.size(); ++game) {
    for (const char byte : After(game)) {
      if (!sgf_scan::IsBlank(byte)) return false;
    }
  }
  return true;
}
