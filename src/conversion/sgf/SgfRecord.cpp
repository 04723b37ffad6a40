#include "conversion/sgf/SgfRecord.h"

#include <algorithm>
#include <limits>

#include "conversion/charsets/DeclaredCharset.h"
#include "conversion/charsets/Utf8.h"
#include "conversion/marks/Capacities.h"
#include "conversion/marks/Exception.h"
#include "conversion/sgf/SgfScanner.h"
#include "conversion/sgf/ShapeCheck.h"

namespace {

// FNV-1a, 64 bits: the tokens' digest.
constexpr std::uint64_t kDigestStart = 14695981039346656037ull;
constexpr std::uint64_t kDigestPrime = 1099511628211ull;

}  // namespace

// Reads the record from the scanner's tokens, and hands each token to the
// shape's checks too. Where the tree is kept, each open line knows the node
// it hangs from and the last node it has read.
class SgfRecordBuilder {
 public:
  SgfRecordBuilder(SgfRecord& record, SgfRecord::Keep keep, const SgfRecord::OnGame* on_game)
      : record_(record),
        shape_(record.text_),
        keep_(keep),
        on_game_(on_game),
        shape_at_game_(record.text_) {}

  void Leading(std::size_t end) {
    record_.leading_end_ = end;
    shape_.Leading(end);
  }
  void Between(std::size_t begin, std::size_t end) {
    if (record_.only_blanks_after_ &&
        !sgf_scan::AllBlanks(record_.text_.substr(begin, end - begin))) {
      record_.only_blanks_after_ = false;
    }
    shape_.Between(begin, end);
  }
  const LeadByteSet& GameStart(std::size_t at);
  bool Relead() const { return relead_; }
  const LeadByteSet& RestartGame();
  void Open(std::size_t at) {
    if (depth_ >= capacity::kNesting) throw ECapacityError(capacity::kNestedTooDeep);
    ++depth_;
    Digest('(');
    if (keep_ == SgfRecord::Keep::kTree) {
      const Line& line = lines_.back();
      lines_.push_back(
          {line.last != SgfRecord::kNoNode ? line.last : line.parent, SgfRecord::kNoNode});
    }
    node_open_ = false;
    shape_.Open(at);
  }
  void Close(std::size_t at) {
    --depth_;
    Digest(')');
    if (keep_ == SgfRecord::Keep::kTree) lines_.pop_back();
    if (depth_ == 0) game_.end = static_cast<std::uint32_t>(at + 1);
    node_open_ = false;
    shape_.Close(at);
  }
  void Node(std::size_t at) {
    AddNode(at);
    shape_.Node(at);
  }
  void Property(std::size_t id, std::size_t id_end) {
    if (!node_open_) AddNode(id);
    const std::string_view name = record_.text_.substr(id, id_end - id);
    Digest('P');
    for (const char byte : name) Digest(byte);
    charset_value_ = in_root_ && !root_declares_ && name == "CA";
    shape_.Property(id, id_end);
  }
  void Value(std::size_t begin, std::size_t end, unsigned marks) {
    Digest('V');
    if (charset_value_) {
      root_declares_ = true;
      charset_value_ = false;
      game_.charset_begin = static_cast<std::uint32_t>(begin);
      game_.charset_end = static_cast<std::uint32_t>(end);
      Declared(record_.text_.substr(begin, end - begin));
    }
    shape_.Value(begin, end, marks);
  }
  void End(bool closed) {
    FinishGame();
    Digest(closed ? 'E' : 'e');
    lines_.clear();
    shape_.End(closed);
  }

  const ShapeCheck& Shape() const { return shape_; }

 private:
  struct Line {
    std::uint32_t parent;
    std::uint32_t last;
  };

  void Digest(char token) {
    record_.digest_ = (record_.digest_ ^ static_cast<unsigned char>(token)) * kDigestPrime;
  }
  void AddNode(std::size_t at);
  void LinkNode(std::size_t at);
  void Declared(std::string_view value);
  void BeginGame(RecordCharset charset);

 public:
  // The game read last is whole: kept, or handed on.
  void FinishGame() {
    if (!in_game_) return;
    in_game_ = false;
    if (keep_ != SgfRecord::Keep::kAnswers) record_.games_.push_back(game_);
    if (on_game_ != nullptr) (*on_game_)(record_, game_);
  }

 private:
  SgfRecord& record_;
  ShapeCheck shape_;
  const SgfRecord::Keep keep_;
  const SgfRecord::OnGame* on_game_;
  SgfRecord::Game game_{};  // the game being read
  bool in_game_ = false;
  // What stood when the game began, for reading it again from its start
  // with the lead bytes its root declares.
  ShapeCheck shape_at_game_;
  std::uint64_t digest_at_game_ = 0;
  std::size_t nodes_at_game_ = 0;
  SgfRecord::Node collection_at_game_{0};
  bool relead_ = false;     // the root declares other lead bytes: read again
  bool restarted_ = false;  // the game is being read again
  RecordCharset declared_ = RecordCharset::kCodePage932;
  std::vector<Line> lines_;
  std::size_t depth_ = 0;  // lines open
  std::size_t nodes_ = 0;
  bool node_open_ = false;
  bool game_has_node_ = false;
  bool in_root_ = false;  // the node open is a game's root
  bool root_declares_ = false;
  bool charset_value_ = false;
};

// A game is read first with the lead bytes the record has without a CA; its
// root's CA may name others (Declared), and the game is then read again.
const LeadByteSet& SgfRecordBuilder::GameStart(std::size_t at) {
  // What the reading keeps is bounded; a reading that keeps nothing is not.
  if (keep_ != SgfRecord::Keep::kAnswers && record_.game_count_ >= capacity::kGames) {
    throw ECapacityError(capacity::kTooManyGames);
  }
  ++record_.game_count_;
  FinishGame();
  game_ = {};
  game_.begin = static_cast<std::uint32_t>(at);
  game_.first_node = static_cast<std::uint32_t>(record_.nodes_.size());
  in_game_ = true;
  // A record of UTF-8 is read without lead bytes whatever it declares: its
  // games are never read again, and nothing need be kept for it.
  if (!record_.utf8_) {
    shape_at_game_ = shape_;
    digest_at_game_ = record_.digest_;
    nodes_at_game_ = nodes_;
    collection_at_game_ = record_.nodes_[0];
  }
  restarted_ = false;
  BeginGame(CharsetOfGame(nullptr, record_.utf8_));
  return LeadBytesOf(game_.charset);
}

// Where the root's CA names other lead bytes than those the game is read
// with, it is read again from its start; once, whatever it names then.
void SgfRecordBuilder::Declared(std::string_view value) {
  if (record_.utf8_ || restarted_) return;
  declared_ = CharsetOfGame(CharsetNamed(value), false);
  if (declared_ != game_.charset) relead_ = true;
}

// Back to where the game began. The CA is in its root, so the game holds one
// node so far, a child of the collection.
const LeadByteSet& SgfRecordBuilder::RestartGame() {
  shape_ = shape_at_game_;
  record_.digest_ = digest_at_game_;
  nodes_ = nodes_at_game_;
  auto& nodes = record_.nodes_;
  if (keep_ == SgfRecord::Keep::kTree) {
    nodes.resize(game_.first_node);
    nodes[0] = collection_at_game_;
    if (collection_at_game_.last_child != SgfRecord::kNoNode) {
      nodes[collection_at_game_.last_child].next_sibling = SgfRecord::kNoNode;
    }
  }
  const std::uint32_t begin = game_.begin;
  const std::uint32_t first_node = game_.first_node;
  game_ = {};
  game_.begin = begin;
  game_.first_node = first_node;
  relead_ = false;
  restarted_ = true;
  BeginGame(declared_);
  return LeadBytesOf(game_.charset);
}

void SgfRecordBuilder::BeginGame(RecordCharset charset) {
  game_.end = static_cast<std::uint32_t>(record_.text_.size());
  game_.charset = charset;
  lines_.clear();
  if (keep_ == SgfRecord::Keep::kTree) lines_.push_back({0, SgfRecord::kNoNode});
  depth_ = 1;
  Digest('G');
  node_open_ = game_has_node_ = in_root_ = root_declares_ = charset_value_ = false;
  shape_.GameStart(game_.begin,
                   charset == RecordCharset::kCodePage932 || charset == RecordCharset::kUtf8Text);
}

void SgfRecordBuilder::AddNode(std::size_t at) {
  if (keep_ == SgfRecord::Keep::kTree && nodes_ >= capacity::kNodes) {
    throw ECapacityError(capacity::kTooManyNodes);
  }
  ++nodes_;
  Digest(';');
  in_root_ = !game_has_node_;
  game_has_node_ = true;
  if (in_root_) game_.root_at = static_cast<std::uint32_t>(at);
  if (keep_ == SgfRecord::Keep::kTree) LinkNode(at);
  node_open_ = true;
}

void SgfRecordBuilder::LinkNode(std::size_t at) {
  auto& nodes = record_.nodes_;
  const auto node = static_cast<std::uint32_t>(nodes.size());
  nodes.push_back({static_cast<std::uint32_t>(at)});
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
}

void SgfRecord::Read(std::string_view text, Keep keep) { ReadWith(text, keep, nullptr, false); }

void SgfRecord::Read(std::string_view text, Keep keep, const OnGame& on_game, bool known_utf8) {
  ReadWith(text, keep, on_game ? &on_game : nullptr, known_utf8);
}

void SgfRecord::ReadWith(std::string_view text, Keep keep, const OnGame* on_game, bool known_utf8) {
  text_ = text;
  readable_ = tree_notation_ = false;
  only_blanks_after_ = true;
  leading_end_ = text.size();
  game_count_ = 0;
  digest_ = kDigestStart;
  marks_ = {};
  games_.clear();
  nodes_.clear();
  nodes_.push_back({0});  // the collection
  if (text.size() >= std::numeric_limits<std::uint32_t>::max()) return;
  utf8_ = known_utf8 || IsValidUtf8(text);
  SgfRecordBuilder builder(*this, keep, on_game);
  readable_ = sgf_scan::Scan(text, builder);
  builder.FinishGame();  // a value never closed ends the text inside a game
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

std::string_view SgfRecord::After(std::size_t game) const {
  const std::size_t end = game + 1 < games_.size() ? games_[game + 1].begin : text_.size();
  return text_.substr(games_[game].end, end - games_[game].end);
}

std::size_t SgfRecord::RootProperties(const Game& game) const {
  if (game.root_at != kNone && text_[game.root_at] == ';') return game.root_at + 1;
  return game.begin + 1;
}
