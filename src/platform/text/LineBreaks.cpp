#include "platform/text/LineBreaks.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "conversion/Text.h"
#include "platform/text/CodePage.h"
#include "platform/text/LargeBuffers.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr std::size_t kNone = std::string_view::npos;
constexpr std::size_t kBlock = 64;

using BlockBits = std::uint64_t;  // one bit per byte of a block

#if defined(__SSE2__)
// The 16-bit mask of `set` (bytes all ones or all zeros) as bits `at` on.
BlockBits BitsAt(__m128i set, int at) {
  return static_cast<BlockBits>(static_cast<std::uint32_t>(_mm_movemask_epi8(set))) << at;
}
#endif

// The bytes of the kBlock bytes at `p` that are `byte`.
BlockBits BitsOf(const char* p, char byte) {
  BlockBits bits = 0;
#if defined(__SSE2__)
  const __m128i wanted = _mm_set1_epi8(byte);
  for (int at = 0; at < static_cast<int>(kBlock); at += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at));
    bits |= BitsAt(_mm_cmpeq_epi8(bytes, wanted), at);
  }
#else
  for (std::size_t k = 0; k < kBlock; ++k) bits |= static_cast<BlockBits>(p[k] == byte) << k;
#endif
  return bits;
}

// The bytes of the kBlock bytes at `p` that are lead bytes.
BlockBits LeadBits(const char* p) {
  BlockBits bits = 0;
#if defined(__SSE2__)
  for (int at = 0; at < static_cast<int>(kBlock); at += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at));
    // As signed bytes the lead bytes are -127..-97 (0x81..0x9F) and -32..-4
    // (0xE0..0xFC).
    const __m128i first_range = _mm_and_si128(_mm_cmpgt_epi8(bytes, _mm_set1_epi8(-128)),
                                              _mm_cmpgt_epi8(_mm_set1_epi8(-96), bytes));
    const __m128i second_range = _mm_and_si128(_mm_cmpgt_epi8(bytes, _mm_set1_epi8(-33)),
                                               _mm_cmpgt_epi8(_mm_set1_epi8(-3), bytes));
    bits |= BitsAt(_mm_or_si128(first_range, second_range), at);
  }
#else
  for (std::size_t k = 0; k < kBlock; ++k) {
    bits |= static_cast<BlockBits>(IsLeadByte(static_cast<unsigned char>(p[k]))) << k;
  }
#endif
  return bits;
}

// The bytes of the kBlock bytes at `p` that are CR or LF.
BlockBits BreakBits(const char* p) { return BitsOf(p, '\r') | BitsOf(p, '\n'); }

// Whether the byte at `at` starts a character, given that one starts at
// `from`, at or before it. The lead bytes right before `at` pair off from the
// byte after the last byte that is not a lead byte, or from `from` where they
// reach it: either starts a character, so after an odd run of lead bytes
// stands a second byte. The walk back stops at the first byte that is not a
// lead byte, a CR or LF among them: walks from one line break back to the one
// before never cover the same bytes, however many lead bytes a text holds.
bool StartsACharacter(const char* data, std::size_t from, std::size_t at) {
  std::size_t run = at;
  while (run > from && IsLeadByte(static_cast<unsigned char>(data[run - 1]))) --run;
  return (at - run) % 2 == 0;
}

// The scan for lone line breaks. Blocks are searched for CR and LF bytes;
// whether such a byte is the second byte of a double-byte character is
// settled afterwards (StartsACharacter), from `start_`, a character start
// that only moves forward. (start_ lags behind the pairs passed over without
// a closer look, which is no harm: it is still the start of a character.)
class LoneBreakScan {
 public:
  explicit LoneBreakScan(std::string_view bytes) : bytes_(bytes) {}

  // The offset of the first lone CR or lone LF at or after `from`, which
  // must be the start of a character; kNone when there is none. The offset
  // returned is the start of a character too.
  std::size_t Next(std::size_t from) {
    start_ = from;
    const char* const data = bytes_.data();
    const std::size_t size = bytes_.size();
    std::size_t block = from;
    for (; block + kBlock <= size; block += kBlock) {
      const BlockBits cr = BitsOf(data + block, '\r');
      const BlockBits lf = BitsOf(data + block, '\n');
      if ((cr | lf) == 0) continue;
      // A CR LF whose CR comes after a byte that is not a lead byte is a
      // line break as it should be, whatever comes before: such pairs need
      // no closer look, which leaves that for the odd break. (The byte
      // before a block's first byte is not in the block: a pair there is
      // looked at.)
      BlockBits paired = cr & (lf >> 1) & ~BlockBits{1};
      if (paired != 0) paired &= ~(LeadBits(data + block) << 1);
      const BlockBits odd = (cr | lf) & ~(paired | paired << 1);
      for (BlockBits mask = odd; mask != 0; mask &= mask - 1) {
        const std::size_t at = block + static_cast<std::size_t>(std::countr_zero(mask));
        if (IsLone(at)) return at;
      }
    }
    for (std::size_t at = block; at < size; ++at) {
      if ((data[at] == '\r' || data[at] == '\n') && IsLone(at)) return at;
    }
    return kNone;
  }

 private:
  // Whether the CR or LF at `at` is a lone line break; moves start_ past it
  // when it is not.
  bool IsLone(std::size_t at) {
    if (at < start_) return false;                       // the LF of a CR LF already passed
    if (!StartsACharacter(bytes_.data(), start_, at)) {  // the second byte of a character
      start_ = at + 1;
      return false;
    }
    if (bytes_[at] == '\r' && at + 1 < bytes_.size() && bytes_[at + 1] == '\n') {
      start_ = at + 2;
      return false;
    }
    return true;
  }

  std::string_view bytes_;
  std::size_t start_ = 0;
};

// The offset of the last CR or LF among the first `end` bytes at `data`,
// kNone when there is none.
std::size_t LastBreakBefore(const char* data, std::size_t end) {
  std::size_t at = end;
  for (; at >= kBlock; at -= kBlock) {
    const BlockBits mask = BreakBits(data + at - kBlock);
    if (mask != 0)
      return at - kBlock + (kBlock - 1 - static_cast<std::size_t>(std::countl_zero(mask)));
  }
  while (at > 0) {
    --at;
    if (data[at] == '\r' || data[at] == '\n') return at;
  }
  return kNone;
}

// Normalises the `size` bytes at `data` where they stand, into `length`
// bytes (their normalised length, room for which follows them), from the
// end back: each run of bytes moves up once, by the breaks widened before
// it, and the work stops at the first lone break, before which nothing
// moves. A break is judged from the bytes before it, which are not yet
// moved, exactly as the forward scan judges it.
void WidenInPlace(char* data, std::size_t size, std::size_t length) {
  std::size_t read = size;
  std::size_t write = length;
  while (write > read) {
    const std::size_t at = LastBreakBefore(data, read);
    const std::size_t after = read - at - 1;
    std::memmove(data + write - after, data + at + 1, after);
    write -= after;
    read = at;
    bool lone = StartsACharacter(data, 0, at);
    if (lone && data[at] == '\r') {
      lone = at + 1 == size || data[at + 1] != '\n';
    } else if (lone) {
      lone = at == 0 || data[at - 1] != '\r' || !StartsACharacter(data, 0, at - 1);
    }
    if (lone) {
      data[--write] = '\n';
      data[--write] = '\r';
    } else {
      data[--write] = data[at];
    }
  }
}

}  // namespace

std::size_t NormalisedLength(std::string_view bytes) {
  LoneBreakScan scan(bytes);
  std::size_t length = bytes.size();
  for (std::size_t at = scan.Next(0); at != kNone; at = scan.Next(at + 1)) ++length;
  return length;
}

std::string NormaliseLineBreaks(std::string bytes) {
  const std::string_view in = bytes;
  LoneBreakScan scan(in);
  std::size_t lone = scan.Next(0);
  if (lone == kNone) return bytes;

  const std::size_t length = lone + NormalisedLength(in.substr(lone));
  if (length <= bytes.capacity()) {
    // Room enough where the text stands (a loaded record has an eighth to
    // spare): no second buffer.
    const std::size_t size = bytes.size();
    OverwriteText(bytes, length, [size](char* data, std::size_t count) {
      WidenInPlace(data, size, count);
      return count;
    });
    return bytes;
  }
  std::string out = NewRecordText(length);
  std::size_t copied = 0;
  while (lone != kNone) {
    // Everything from `copied` up to the lone break passes unchanged; the
    // break itself, CR or LF, becomes CR LF.
    out.append(in, copied, lone - copied);
    out.append("\r\n");
    copied = lone + 1;
    lone = scan.Next(copied);
  }
  out.append(in, copied);
  return out;
}
