#include "conversion/sgf/RecordShape.h"

#include <cstring>
#include <vector>

#include "conversion/sgf/SgfScanner.h"

namespace {

// One memchr pass over the bytes for each mark: a root comment can be most of
// a large record, and this is the common record's path.
bool HoldsAny(std::string_view bytes, std::string_view marks) {
  for (const char mark : marks) {
    if (!bytes.empty() && std::memchr(bytes.data(), mark, bytes.size()) != nullptr) return true;
  }
  return false;
}

bool IsCoordinate(char byte) { return byte >= 'a' && byte <= 's'; }

// Both checks of RecordShape on one scan. Each open line keeps what the
// checks need of it.
class ShapeCheck {
 public:
  explicit ShapeCheck(std::string_view text) : text_(text) {}

  bool tree_notation = true;
  bool marks_keep_all = true;
  std::size_t header_end = std::string_view::npos;

  KnownMarks known;

  // Text before the first game, and the first game's root values, stand in
  // the header of the reader by marks, which it copies as they are: only a
  // ";" among them would move the header's end (WholeRecord.cpp checks it).
  void Leading(std::size_t end) { OutsideGames(text_.substr(0, end)); }
  void Between(std::size_t begin, std::size_t end) {
    const std::string_view between = text_.substr(begin, end - begin);
    if (HoldsAny(between, "(")) marks_keep_all = false;
    if (OutsideGames(between)) marks_keep_all = false;
  }
  void GameStart(std::size_t at) {
    FinishNode();
    ++games_;
    if (at + 1 >= text_.size() || text_[at + 1] != ';') marks_keep_all = false;
    lines_.push_back({/*game=*/true});
    node_open_ = false;
  }
  void Open(std::size_t) {
    FinishNode();
    Line& line = lines_.back();
    if (line.nodes == 0) tree_notation = false;
    if (line.nodes == 0 || line.last_kind != Kind::kMove) marks_keep_all = false;
    lines_.push_back({/*game=*/false});
    node_open_ = false;
  }
  void Close(std::size_t at) {
    FinishNode();
    const std::string_view after = text_.substr(at + 1);
    if (after.starts_with(')') || after.starts_with("\r\n)")) closes_in_a_row_ = true;
    const Line line = lines_.back();
    lines_.pop_back();
    if (line.nodes == 0) tree_notation = false;
    if (line.nodes == 0 || line.after_variation || line.last_kind != Kind::kMove) {
      marks_keep_all = false;
    }
    if (!lines_.empty()) lines_.back().after_variation = true;
    node_open_ = false;
  }
  void Node(std::size_t at) {
    // The first two ";" of the text, where no value or text before them
    // holds one.
    if (++nodes_ <= 2 && !semicolon_before_) {
      (nodes_ == 1 ? known.first_node : known.second_node) = at;
    }
    BeginNode(at);
  }
  void Property(std::size_t id, std::size_t id_end) {
    if (!node_open_) {
      // A game's root may stand without its ";"; reading it by marks needs it.
      const Line& line = lines_.back();
      if (!line.game || line.nodes != 0) tree_notation = false;
      marks_keep_all = false;
      BeginNode(id);
    }
    id_end_ = id_end;
    values_ = 0;
    const std::string_view name = text_.substr(id, id_end - id);
    ++properties_;
    property_ = Role::kOther;
    if (kind_ == Kind::kRoot) {
      property_ = Role::kRoot;
    } else if (properties_ == 1 && (name == "B" || name == "W")) {
      property_ = Role::kMove;
      Line& line = lines_.back();
      if (name[0] == line.colour) marks_keep_all = false;
      line.colour = name[0];
    } else if (properties_ == 2 && name == "C") {
      property_ = Role::kComment;
    } else {
      marks_keep_all = false;
    }
  }
  void Value(std::size_t begin, std::size_t end, unsigned marks) {
    if ((marks & sgf_scan::kSemicolonInValue) != 0) semicolon_before_ = true;
    if ((marks & sgf_scan::kCloseInValue) != 0) close_in_text_ = true;
    if (!marks_keep_all) return;
    const std::string_view value = text_.substr(begin, end - begin);
    ++values_;
    switch (property_) {
      case Role::kRoot:
        break;
      case Role::kMove:
        if (values_ > 1 || begin != id_end_ + 1 || value.size() != 2 ||
            !((IsCoordinate(value[0]) && IsCoordinate(value[1])) || value == "tt")) {
          marks_keep_all = false;
        }
        has_move_ = true;
        break;
      case Role::kComment:
        if (values_ > 1 || begin != id_end_ + 1 || value.empty() || marks != 0 ||
            HoldsAny(value, "(") || value.find("B[") != std::string_view::npos ||
            value.find("W[") != std::string_view::npos ||
            value.find("C[") != std::string_view::npos) {
          marks_keep_all = false;
        }
        break;
      case Role::kOther:
        marks_keep_all = false;
        break;
    }
  }
  void End(bool closed) {
    FinishNode();
    // With no ")" but those that close lines, "))" and ")\r\n)" stand only
    // where one line's end follows another's.
    if (!close_in_text_) {
      known.tree_notation = closes_in_a_row_ ? KnownMarks::Answer::kYes : KnownMarks::Answer::kNo;
    }
    if (!closed) tree_notation = marks_keep_all = false;
    if (games_ == 0) marks_keep_all = false;
  }

 private:
  enum class Kind { kRoot, kMove };
  enum class Role { kRoot, kMove, kComment, kOther };
  struct Line {
    bool game;
    std::size_t nodes = 0;
    bool after_variation = false;  // a variation of this line closed since its last node
    char colour = 0;               // of the line's last move
    Kind last_kind = Kind::kMove;
  };

  void BeginNode(std::size_t at) {
    FinishNode();
    Line& line = lines_.back();
    if (line.after_variation) tree_notation = false;
    kind_ = line.game && line.nodes == 0 && games_ == 1 ? Kind::kRoot : Kind::kMove;
    if (games_ == 1 && line.game && line.nodes == 1) header_end = at;
    ++line.nodes;
    line.after_variation = false;
    line.last_kind = kind_;
    node_open_ = true;
    in_node_ = true;
    properties_ = 0;
    has_move_ = false;
  }
  // A node other than the first game's root must hold its move.
  void FinishNode() {
    if (in_node_ && kind_ == Kind::kMove && !has_move_) marks_keep_all = false;
    in_node_ = false;
  }

  // Text outside games: whether it holds ")" (answered), and a ";" that
  // comes before the second node.
  bool OutsideGames(std::string_view text) {
    if (nodes_ < 2 && HoldsAny(text, ";")) semicolon_before_ = true;
    const bool close = HoldsAny(text, ")");
    close_in_text_ |= close;
    return close;
  }

  std::string_view text_;
  std::vector<Line> lines_;
  std::size_t nodes_ = 0;
  bool semicolon_before_ = false;  // a ";" in a value or text before the second node
  bool close_in_text_ = false;     // a ")" that closes no line
  bool closes_in_a_row_ = false;   // "))" or ")\r\n)" made by the ends of lines
  std::size_t games_ = 0;
  bool node_open_ = false;
  bool in_node_ = false;
  Kind kind_ = Kind::kMove;
  Role property_ = Role::kOther;
  std::size_t properties_ = 0;
  std::size_t values_ = 0;
  std::size_t id_end_ = 0;
  bool has_move_ = false;
};

RecordShape Shape(std::string_view text, RecordCharset charset, bool* lead_bytes_matter) {
  ShapeCheck check(text);
  RecordShape shape;
  shape.charset = charset;
  shape.readable = sgf_scan::Scan(text, LeadBytesOf(charset), check, lead_bytes_matter);
  if (!shape.readable) return shape;
  shape.tree_notation = check.tree_notation;
  shape.header_end = check.header_end;
  shape.known = check.known;
  // The reader by marks reads double-byte characters as code page 932, or as
  // none in a record of UTF-8.
  shape.marks_keep_all = check.marks_keep_all && (charset == RecordCharset::kUtf8Text ||
                                                  charset == RecordCharset::kCodePage932);
  return shape;
}

}  // namespace

RecordShape ShapeOfRecord(std::string_view text, RecordCharset charset) {
  RecordShape shape = Shape(text, charset, nullptr);
  shape.charset_known = true;
  return shape;
}

// Most records read the same whatever their lead bytes: then neither the
// UTF-8 check nor the search for CA need to run over the whole text.
RecordShape ShapeOfRecord(std::string_view text) {
  bool lead_bytes_matter = false;
  RecordShape shape = Shape(text, RecordCharset::kCodePage932, &lead_bytes_matter);
  if (!lead_bytes_matter) return shape;
  return ShapeOfRecord(text, CharsetOfRecord(text));
}
