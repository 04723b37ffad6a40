#include "LiteralConversion.h"

#include <functional>
#include <stdexcept>

#include "conversion/marks/Capacities.h"
#include "conversion/marks/Exception.h"

namespace literal {
namespace {

struct Failure {
  std::string message;
};

class Reader {
 public:
  explicit Reader(const std::string& source)
      : source_(source), rest_(source), utf8_(PlainUtf8(source)) {}

  // Whether `text` holds a byte above 0x7F and decodes as UTF-8 without an
  // overlong form, a surrogate or a code point above U+10FFFF: each
  // character decoded in full and its value checked.
  static bool PlainUtf8(const std::string& text) {
    bool high = false;
    for (std::size_t at = 0; at < text.size();) {
      const auto lead = static_cast<unsigned char>(text[at]);
      if (lead < 0x80) {
        ++at;
        continue;
      }
      high = true;
      const int length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
      if (length == 0 || lead > 0xF7 || at + static_cast<std::size_t>(length) > text.size()) {
        return false;
      }
      std::uint32_t value = lead & (0x7Fu >> length);
      for (int k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[at + static_cast<std::size_t>(k)]);
        if ((next & 0xC0) != 0x80) return false;
        value = value << 6 | (next & 0x3Fu);
      }
      const std::uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
      if (value < smallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        return false;
      }
      at += static_cast<std::size_t>(length);
    }
    return high;
  }

  int P(const std::string& mark) const {
    const auto at = rest_.find(mark);
    return at == std::string::npos ? 0 : static_cast<int>(at) + 1;
  }
  void Advance(int m) {
    rest_ = rest_.substr(static_cast<std::size_t>(m));
    offset_ += m;
  }
  char At(int position) const {
    if (position < 1 || position > static_cast<int>(rest_.size())) {
      throw Failure{std::string(ERangeError::kMessage)};
    }
    return rest_[static_cast<std::size_t>(position - 1)];
  }
  static std::int32_t Point(char first, char second) {
    const std::string letters = "tabcdefghijklmnopqrs";
    int i = 0;
    int j = 0;
    for (int p = 1; p <= 19; ++p) {
      if (letters[static_cast<std::size_t>(p)] == first) i = p;
      if (letters[static_cast<std::size_t>(p)] == second) j = p;
    }
    return i > 0 && j > 0 ? i * 21 + j : 0;
  }

  Slot& SlotAt(int b) {
    if (static_cast<int>(result_.slots.size()) <= b)
      result_.slots.resize(static_cast<std::size_t>(b) + 1);
    return result_.slots[static_cast<std::size_t>(b)];
  }
  static void Set(std::vector<std::int32_t>& row, int entry, std::int32_t value) {
    if (static_cast<int>(row.size()) <= entry) row.resize(static_cast<std::size_t>(entry) + 1);
    row[static_cast<std::size_t>(entry)] = value;
  }

  // The comment body is walked from the byte after "C[": a code page 932
  // lead byte takes the next byte along, a backslash the next character, and the
  // first "]" met on its own closes it. A record that is valid UTF-8 with some
  // byte above 0x7F has no double-byte characters.
  void Store(int b, int j, int p) {
    const std::string scratch = rest_.substr(static_cast<std::size_t>(p - 1));
    const bool double_byte = !utf8_;
    const auto lead = [&](std::size_t at) {
      const auto byte = static_cast<unsigned char>(scratch[at]);
      return double_byte && ((byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC));
    };
    std::size_t at = 2;
    std::size_t close = std::string::npos;
    while (at < scratch.size()) {
      if (scratch[at] == ']') {
        close = at;
        break;
      }
      if (scratch[at] == '\\') {
        ++at;
        if (at < scratch.size() && lead(at)) ++at;
        ++at;
      } else {
        at += lead(at) ? 2 : 1;
      }
    }
    if (close == std::string::npos) {
      // The walk ran to the end of the text: no comment, unless it passed the
      // longest body first while some "]" byte stands in what it walked.
      if (scratch.size() - 2 > static_cast<std::size_t>(capacity::kCommentBytes) &&
          scratch.find(']') != std::string::npos) {
        throw Failure{capacity::kCommentTooLong};
      }
      Set(SlotAt(b).comments, j, 0);
      return;
    }
    const int q = static_cast<int>(close) + 1;
    if (q - 3 > capacity::kCommentBytes) throw Failure{capacity::kCommentTooLong};
    const int pooled = static_cast<int>(result_.pool.size());
    if (pooled > capacity::kCommentOffset) throw Failure{capacity::kTooManyCommentBytes};
    Set(SlotAt(b).comments, j, pooled * 10000 + (q - 3));
    result_.pool +=
        source_.substr(static_cast<std::size_t>(offset_ + p + 1), static_cast<std::size_t>(q - 3));
  }

  void ReadBranch() {
    const int b = count_;
    int k = 0;
    const int black = P("B[");
    const int white = P("W[");
    const bool black_first = black > 0 && (white == 0 || black < white);
    Set(SlotAt(b).moves, 0, black_first ? 1000 : 5000);
    for (;;) {
      const bool black_next = (k % 2 == 0) == black_first;
      const int i = P(black_next ? "B[" : "W[");
      if (i == 0 && b == 0) break;
      if (k == 0) {
        const int e = P("C[");
        if (e > 0 && e < i) {
          Store(b, 0, e);
        } else {
          Set(SlotAt(b).comments, 0, 0);
        }
      }
      if (k == capacity::kMovesPerBranch) throw Failure{capacity::kTooManyMoves};
      const char first = At(i + 2);
      const char second = At(i + 3);
      ++k;
      Set(SlotAt(b).moves, k, Point(first, second));
      Advance(i + 3);
      const int f = P("C[");
      if (f > 0 && (P(";") == 0 || f < P(";")) && P(")") > 0 && f < P(")")) {
        Store(b, k, f);
      } else {
        Set(SlotAt(b).comments, k, 0);
      }
      for (;;) {
        const int g = P("(");
        if (!(g > 0 && P(";") > 0 && g < P(";") && P(")") > 0 && g < P(")"))) break;
        if (count_ == capacity::kLastSlot) throw Failure{capacity::kTooManyBranches};
        const std::int32_t first_move = SlotAt(b).link / 1000000 + k;
        if (first_move > capacity::kFirstMoveNumber) throw Failure{capacity::kMoveNumberTooHigh};
        ++count_;
        SlotAt(count_).link = first_move * 1000000 + b * 1000 + k;
        SlotAt(count_).moves.clear();
        SlotAt(count_).comments.clear();
        Advance(g - 1);
        ReadBranch();
      }
      const int s = P(";");
      if (s == 0) break;
      const int c = P(")");
      if (c > s) continue;
      Advance(c);
      break;
    }
    SlotAt(b).moves[0] += k;
  }

  Result Run() {
    if (source_.find("))") != std::string::npos || source_.find(")\r\n)") != std::string::npos) {
      return result_;
    }
    const int a = P(";");
    if (a == 0) return result_;
    Advance(a);
    const int second = P(";");
    if (second == 0) return result_;
    Advance(second - 1);
    result_.header = source_.substr(0, static_cast<std::size_t>(offset_));
    SlotAt(0).link = 1000000;
    ReadBranch();
    while (const int c = P("(;")) {
      if (count_ == capacity::kLastSlot) throw Failure{capacity::kTooManyBranches};
      Advance(c + 1);
      ++count_;
      SlotAt(count_).link = 1000000;
      SlotAt(count_).moves.clear();
      SlotAt(count_).comments.clear();
      ReadBranch();
    }
    result_.slots.resize(static_cast<std::size_t>(count_) + 1);
    result_.answer = 1;
    return result_;
  }

 private:
  const std::string& source_;
  std::string rest_;
  bool utf8_;
  int offset_ = 0;
  int count_ = 0;
  Result result_;
};

class Writer {
 public:
  explicit Writer(Result& r) : r_(r), last_(static_cast<int>(r.slots.size()) - 1) {}

  std::string Body(std::int32_t code) const {
    const auto from = static_cast<std::size_t>(code / 10000);
    if (from >= r_.pool.size()) return {};
    return r_.pool.substr(from, static_cast<std::size_t>(code % 10000));
  }
  std::int32_t Place(int k) const { return r_.slots[static_cast<std::size_t>(k)].link % 1000000; }

  void Branch(int b) {
    const Slot& slot = r_.slots[static_cast<std::size_t>(b)];
    const std::int32_t h = slot.moves[0];
    const int n = h % 1000;
    const bool black_first = h % 10000 < 2000;
    const std::string letters = "tabcdefghijklmnopqrs";
    if (n > 0 && slot.comments[0] > 0) out_ += ";C[" + Body(slot.comments[0]) + "]";
    int line = 0;
    for (int j = 1; j <= n; ++j) {
      const bool black = (j % 2 == 1) == black_first;
      const std::int32_t c = slot.moves[static_cast<std::size_t>(j)];
      out_ += std::string(";") + (black ? 'B' : 'W') + "[" +
              letters[static_cast<std::size_t>(c / 21)] +
              letters[static_cast<std::size_t>(c % 21)] + "]";
      const std::int32_t m = slot.comments[static_cast<std::size_t>(j)];
      if (m > 0) out_ += "C[" + Body(m) + "]";
      for (int k = 1; k <= last_; ++k) {
        if (Place(k) == b * 1000 + j) {
          out_ += "\r\n(";
          line = 0;
          break;
        }
      }
      ++line;
      if (line % 10 == 0 && j < n) out_ += "\r\n";
    }
    for (int i = n; i >= 1; --i) {
      int found = 0;
      for (int k = 1; k <= last_; ++k) {
        if (Place(k) != b * 1000 + i) continue;
        ++found;
        out_ += found == 1 ? ")\r\n(" : "\r\n(";
        ++cursor_;
        Branch(k);
        out_ += ")\r\n";
      }
    }
  }

  void Record() {
    out_ = r_.header;
    Branch(0);
    out_ += ")";
    while (cursor_ < last_ && Place(cursor_ + 1) == 0) {
      out_ += "\r\n\r\n(";
      ++cursor_;
      Branch(cursor_);
      out_ += ")";
    }
    r_.output = out_;
  }

 private:
  Result& r_;
  int last_;
  int cursor_ = 0;
  std::string out_;
};

}  // namespace

Result Convert(const std::string& source) {
  Result result;
  try {
    Reader reader(source);
    result = reader.Run();
  } catch (const Failure& failure) {
    result = Result{};
    result.answer = -1;
    result.error = failure.message;
    return result;
  }
  if (result.answer == 1) Writer(result).Record();
  return result;
}

}  // namespace literal
