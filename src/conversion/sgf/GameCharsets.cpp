#include "conversion/sgf/GameCharsets.h"

#include <string>
#include <utility>

#include "conversion/charsets/RecordCharset.h"
#include "conversion/sgf/SgfScanner.h"

namespace {

// Notes each game's start and the first value of a CA property in its root
// node: before the game's second ";" and its first "(".
class RootCharsets {
 public:
  explicit RootCharsets(std::string_view text) : text_(text) {}

  void Leading(std::size_t) {}
  void Between(std::size_t, std::size_t) {}
  void GameStart(std::size_t at) {
    games_.push_back({at, false, {}});
    nodes_ = 0;
    in_root_ = true;
  }
  void Open(std::size_t) { in_root_ = false; }
  void Close(std::size_t) { in_root_ = false; }
  void Node(std::size_t) {
    if (++nodes_ > 1) in_root_ = false;
  }
  void Property(std::size_t id, std::size_t id_end) {
    charset_value_ = in_root_ && !games_.back().declares && text_.substr(id, id_end - id) == "CA";
  }
  void Value(std::size_t begin, std::size_t end, unsigned) {
    if (!charset_value_) return;
    games_.back().declares = true;
    games_.back().declared = text_.substr(begin, end - begin);
    charset_value_ = false;
  }
  void End(bool) {}

  std::vector<GameCharset> Games() && { return std::move(games_); }

 private:
  std::string_view text_;
  std::vector<GameCharset> games_;
  int nodes_ = 0;
  bool in_root_ = false;
  bool charset_value_ = false;
};

// The tokens of a scan, one letter each, in order.
class Tokens {
 public:
  void Leading(std::size_t) {}
  void Between(std::size_t, std::size_t) {}
  void GameStart(std::size_t) { kinds_ += 'G'; }
  void Open(std::size_t) { kinds_ += '('; }
  void Close(std::size_t) { kinds_ += ')'; }
  void Node(std::size_t) { kinds_ += ';'; }
  void Property(std::size_t, std::size_t) { kinds_ += 'P'; }
  void Value(std::size_t, std::size_t, unsigned) { kinds_ += 'V'; }
  void End(bool closed) { kinds_ += closed ? 'E' : 'e'; }

  std::string kinds_;
};

}  // namespace

bool ReadAlike(std::string_view record, std::string_view utf8) {
  Tokens in_record;
  Tokens in_utf8;
  const bool record_read = sgf_scan::Scan(record, LeadBytesOf(CharsetOfRecord(record)), in_record);
  const bool utf8_read = sgf_scan::Scan(utf8, LeadBytesOf(RecordCharset::kUtf8Text), in_utf8);
  return record_read == utf8_read && in_record.kinds_ == in_utf8.kinds_;
}

std::vector<GameCharset> GameCharsets(std::string_view text) {
  RootCharsets roots(text);
  if (!sgf_scan::Scan(text, LeadBytesOf(CharsetOfRecord(text)), roots)) return {};
  return std::move(roots).Games();
}
