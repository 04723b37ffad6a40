// Line-break normalisation of loaded bytes: the table of line breaks, the code
// page 932 lead bytes that take the next byte along, and two properties checked
// over every short text of an alphabet that holds all the interesting bytes.
#include "platform/text/LineBreaks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/text/CodePage.h"
#include "support/Bytes.h"

namespace {

using namespace std::string_literals;

struct Case {
  std::string in;
  std::string out;
};

const Case kCases[] = {
    {""s, ""s},
    {"abc"s, "abc"s},
    // The line breaks.
    {"\n"s, "\r\n"s},
    {"\r"s, "\r\n"s},
    {"\r\n"s, "\r\n"s},
    {"\r\r\n"s, "\r\n\r\n"s},
    {"\n\r"s, "\r\n\r\n"s},
    {"\n\n"s, "\r\n\r\n"s},
    {"\r\r"s, "\r\n\r\n"s},
    {"a\nb\rc\r\nd\n"s, "a\r\nb\r\nc\r\nd\r\n"s},
    {"\t trailing  \n"s, "\t trailing  \r\n"s},
    // A lead byte takes the next byte along, whatever it is.
    {"\x82\n"s, "\x82\n"s},
    {"\x82\r\n"s, "\x82\r\r\n"s},
    {"\x82\r"s, "\x82\r"s},
    {"\x82\x82\n"s, "\x82\x82\r\n"s},
    {"\x82\0\n"s, "\x82\0\r\n"s},
    {"a\x82"s, "a\x82"s},
    {"\n\x82"s, "\r\n\x82"s},
    {"\x81\n\x9F\r\xE0\n\xFC\r"s, "\x81\n\x9F\r\xE0\n\xFC\r"s},
    // Bytes just outside the lead-byte ranges are single.
    {"\x80\n\xA0\r\xDF\n\xFD\r\xFE\n\xFF\n"s, "\x80\r\n\xA0\r\n\xDF\r\n\xFD\r\n\xFE\r\n\xFF\r\n"s},
    // Second bytes 0x5C and 0x5D are part of their character.
    {"\x83\x5C\n\x95\x5D\r"s, "\x83\x5C\r\n\x95\x5D\r\n"s},
    // Zero bytes are neither made nor removed.
    {"\0\n\0"s, "\0\r\n\0"s},
};

// The text normalised in a string of its own length, which needs a second
// buffer, and in one with room to spare, where it is normalised in place.
std::string Normalised(const std::string& text, bool in_place) {
  std::string given;
  given.reserve(in_place ? 2 * text.size() : text.size());
  given = text;
  return NormaliseLineBreaks(std::move(given));
}

// Texts of bytes from `bytes`, with runs of lead bytes or of x's up to 70
// long, the same texts from run to run for a seed.
class RandomTexts {
 public:
  RandomTexts(std::uint32_t seed, std::string_view bytes) : state_(seed), bytes_(bytes) {}

  // A text shorter than `below` bytes, give or take a last run.
  std::string Next(std::uint32_t below) {
    std::string text;
    const std::uint32_t length = Below(below);
    while (text.size() < length) {
      if (Below(4) == 0) {
        text.append(Below(70), static_cast<char>(Below(2) == 0 ? '\x82' : 'x'));
      } else {
        text += bytes_[Below(static_cast<std::uint32_t>(bytes_.size()))];
      }
    }
    return text;
  }

 private:
  std::uint32_t Below(std::uint32_t below) {
    state_ = state_ * 1664525u + 1013904223u;
    return (state_ >> 8) % below;
  }

  std::uint32_t state_;
  std::string_view bytes_;
};

TEST(LineBreaksTest, Table) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing_support::Escaped(c.in));
    for (const bool in_place : {false, true}) EXPECT_BYTES(Normalised(c.in, in_place), c.out);
    EXPECT_EQ(NormalisedLength(c.in), c.out.size());
  }
}

TEST(LineBreaksTest, UnchangedTextIsNotCopied) {
  std::string text(4096, 'x');
  text += "\r\n\x82\n";
  const char* buffer = text.data();
  const std::string out = NormaliseLineBreaks(std::move(text));
  EXPECT_EQ(out.data(), buffer);
}

// The steps as they read, one byte at a time, to check the faster scan by.
std::string Reference(std::string_view in) {
  std::string out;
  for (std::size_t k = 0; k < in.size(); ++k) {
    const char byte = in[k];
    if (IsLeadByte(static_cast<unsigned char>(byte))) {
      out += byte;
      if (k + 1 < in.size()) out += in[++k];
    } else if (byte == '\r' && k + 1 < in.size() && in[k + 1] == '\n') {
      out += "\r\n";
      ++k;
    } else if (byte == '\r' || byte == '\n') {
      out += "\r\n";
    } else {
      out += byte;
    }
  }
  return out;
}

// Every text of up to six bytes over an alphabet with a plain byte, CR, LF,
// zero and lead bytes from both ranges.
template <class Check>
void ForEveryShortText(Check check) {
  constexpr std::string_view kAlphabet("a\r\n\0\x82\xE0", 6);
  std::string text;
  auto grow = [&](auto& self, std::size_t length) -> void {
    check(text);
    if (length == 6) return;
    for (char byte : kAlphabet) {
      text.push_back(byte);
      self(self, length + 1);
      text.pop_back();
    }
  };
  grow(grow, 0);
}

TEST(LineBreaksTest, AgreesWithTheStepsOnEveryShortText) {
  ForEveryShortText([](const std::string& text) {
    const std::string expected = Reference(text);
    for (const bool in_place : {false, true}) {
      ASSERT_TRUE(testing_support::SameBytes(Normalised(text, in_place), expected))
          << testing_support::Escaped(text) << (in_place ? " in place" : "");
    }
    ASSERT_EQ(NormalisedLength(text), expected.size()) << testing_support::Escaped(text);
  });
}

// Longer texts, where the scan goes a block of bytes at a time: runs of lead
// bytes of every length, which pair off across block edges, with CR and LF
// at every offset around them.
TEST(LineBreaksTest, AgreesWithTheStepsOnLongTexts) {
  RandomTexts texts(7, std::string_view("a\r\n\0\x82\xE0\x5C\x40", 8));
  for (int round = 0; round < 3000; ++round) {
    const std::string text = texts.Next(200);
    const std::string expected = Reference(text);
    for (const bool in_place : {false, true}) {
      ASSERT_TRUE(testing_support::SameBytes(Normalised(text, in_place), expected))
          << testing_support::Escaped(text) << (in_place ? " in place" : "");
    }
    ASSERT_EQ(NormalisedLength(text), expected.size()) << testing_support::Escaped(text);
  }
}

// The scan goes 64 bytes at a time: every break, after a lead byte or not, at
// every offset around a block's edge.
TEST(LineBreaksTest, BreaksAtEveryOffsetAroundABlockEdge) {
  const std::string kBreaks[] = {"\x82\r\n"s, "\x82\x82\r\n"s, "\x82\r"s, "\x82\n"s,
                                 "\r\n"s,     "\r"s,           "\n"s};
  for (const std::string& breaks : kBreaks) {
    for (std::size_t offset = 0; offset < 70; ++offset) {
      const std::string text = std::string(offset, 'x') + breaks + std::string(40, 'y');
      for (const bool in_place : {false, true}) {
        ASSERT_TRUE(testing_support::SameBytes(Normalised(text, in_place), Reference(text)))
            << testing_support::Escaped(text) << (in_place ? " in place" : "");
      }
    }
  }
}

// A text that arrives in pieces of any size, normalised as each is appended,
// comes out as the whole text normalised at once. With room for every break
// it is normalised whole and never moved; without, the pieces from where the
// room ran out are appended as they came, and normalising the text afterwards
// gives the same bytes.
TEST(LineBreaksTest, PiecesAppendedGiveTheWholeTextNormalised) {
  RandomTexts texts(11, std::string_view("a\r\n\0\x82\xE0\x5C\xA0", 8));
  for (int round = 0; round < 2000; ++round) {
    const std::string text = texts.Next(300);
    const std::string expected = Reference(text);
    for (const std::size_t piece : {1, 2, 3, 63, 64, 65, 1000}) {
      for (const bool roomy : {true, false}) {
        SCOPED_TRACE(testing_support::Escaped(text) + ", pieces of " + std::to_string(piece) +
                     (roomy ? "" : ", no room"));
        std::string out;
        out.reserve(roomy ? 2 * text.size() : text.size());
        const std::size_t capacity = out.capacity();
        LineBreakAppender appender;
        for (std::size_t at = 0; at < text.size(); at += piece) {
          appender.Append(out, std::string_view(text).substr(at, piece), text.size());
        }
        const bool whole = appender.Finish(out);
        EXPECT_EQ(out.capacity(), capacity);
        if (roomy) {
          EXPECT_TRUE(whole);
        }
        if (!whole) out = NormaliseLineBreaks(std::move(out));
        ASSERT_TRUE(testing_support::SameBytes(out, expected));
      }
    }
  }
}

// A load cuts at the first zero byte and then normalises; the other order must
// give the same text.
TEST(LineBreaksTest, CuttingAtZeroBeforeOrAfterGivesTheSameText) {
  auto cut = [](std::string text) {
    text.resize(std::min(text.find('\0'), text.size()));
    return text;
  };
  ForEveryShortText([&](const std::string& text) {
    ASSERT_TRUE(
        testing_support::SameBytes(NormaliseLineBreaks(cut(text)), cut(NormaliseLineBreaks(text))))
        << testing_support::Escaped(text);
  });
}

}  // namespace
