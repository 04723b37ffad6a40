#include "platform/text/LineBreaks.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "conversion/marks/Text.h"
#include "platform/text/CodePage.h"
#include "platform/text/LargeBuffers.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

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

// The bytes of the kBlock bytes at `p` that are 0x80 or above, as every lead
// byte is.
BlockBits HighBits(const char* p) {
  BlockBits bits = 0;
#if defined(__SSE2__)
  for (int at = 0; at < static_cast<int>(kBlock); at += 16) {
    bits |= BitsAt(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at)), at);
  }
#else
  for (std::size_t k = 0; k < kBlock; ++k) {
    bits |= static_cast<BlockBits>(static_cast<unsigned char>(p[k]) >= 0x80) << k;
  }
#endif
  return bits;
}

// How many bits of `bits` are set, without a branch: how many line breaks a
// block holds is anybody's guess, so a loop over them would be mispredicted.
int CountBits(BlockBits bits) {
  bits -= (bits >> 1) & 0x5555555555555555ULL;
  bits = (bits & 0x3333333333333333ULL) + ((bits >> 2) & 0x3333333333333333ULL);
  bits = (bits + (bits >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
  return static_cast<int>((bits * 0x0101010101010101ULL) >> 56);
}

bool IsLead(char byte) { return IsLeadByte(static_cast<unsigned char>(byte)); }

// A stretch of text to be judged, and what it follows: the whole text, or a
// piece of it as it arrives (LineBreakAppender).
struct Stretch {
  const char* data;
  bool first_starts = true;       // whether data[0] starts a character
  char before = '\0';             // the byte before data[0]; '\0' at the text's start
  bool before_cr_starts = false;  // whether that byte is a CR that starts a character
};

// Whether the byte at `at` of `stretch` starts a character. The byte before a
// run of lead bytes, when it is not one itself, ends a character (a single
// byte, or the second of a pair), so the lead bytes right before `at` pair
// off from the start of their run, or from the start of the stretch, by what
// is known of its first byte: after an odd run of lead bytes stands a second
// byte. The walk back stops at the first byte that is not a lead byte, a CR
// or LF among them: walks from one line break back to the one before never
// cover the same bytes, however many lead bytes a text holds.
bool StartsACharacter(const Stretch& stretch, std::size_t at) {
  std::size_t run = at;
  while (run > 0 && IsLead(stretch.data[run - 1])) --run;
  if (run > 0) return (at - run) % 2 == 0;
  return ((at % 2) == 0) == stretch.first_starts;
}

// The lone CRs and lone LFs of the block at `at` of `stretch`, one bit a
// byte, whose kBlock bytes are read at `block` (the stretch itself, or a copy
// of its last block filled out with bytes that are no break). Blocks begin at
// multiples of kBlock, so that a scan forwards and one backwards judge the
// same blocks. `next` is the byte after the block as the text had it ('\0'
// after the last block), and the bytes before the block must still be as the
// text had them: a break is judged by the bytes before it and the one after.
//
// A CR or LF right after a byte that is not a lead byte starts a character;
// one right after a lead byte is looked at closer (StartsACharacter), which
// texts seldom ask for. Of those that start a character, a CR is lone unless
// an LF follows, and an LF is lone unless it follows a CR that starts one.
// Apart from those seldom cases, a block is judged without a branch that
// depends on where its breaks fall.
inline BlockBits LoneBreaksInBlock(const Stretch& stretch, std::size_t at, const char* block,
                                   char next) {
  const BlockBits cr = BitsOf(block, '\r');
  const BlockBits lf = BitsOf(block, '\n');
  const BlockBits breaks = cr | lf;
  if (breaks == 0) return 0;
  const char before = at > 0 ? stretch.data[at - 1] : stretch.before;
  // Lead bytes are looked for only where a break follows a byte of 0x80 or
  // above: seldom, in text that ends its lines with ASCII.
  const BlockBits after_high =
      (HighBits(block) << 1) | BlockBits{static_cast<unsigned char>(before) >= 0x80};
  BlockBits after_lead = 0;
  if ((breaks & after_high) != 0) {
    after_lead = (LeadBits(block) << 1) | BlockBits{IsLead(before)};
  }
  BlockBits starts = breaks & ~after_lead;
  for (BlockBits doubtful = breaks & after_lead; doubtful != 0; doubtful &= doubtful - 1) {
    const int bit = std::countr_zero(doubtful);
    if (StartsACharacter(stretch, at + static_cast<std::size_t>(bit))) {
      starts |= BlockBits{1} << bit;
    }
  }
  const BlockBits lf_after = (lf >> 1) | (BlockBits{next == '\n'} << (kBlock - 1));
  const bool cr_start_before =
      at > 0 ? before == '\r' && StartsACharacter(stretch, at - 1) : stretch.before_cr_starts;
  const BlockBits cr_starts = starts & cr;
  const BlockBits after_cr_start = (cr_starts << 1) | BlockBits{cr_start_before};
  return (cr_starts & ~lf_after) | (starts & lf & ~after_cr_start);
}

// The same for the block of `count` bytes at `at`, the last block when it is
// short.
BlockBits LoneBreaksIn(const Stretch& stretch, std::size_t at, std::size_t count, char next) {
  if (count == kBlock) return LoneBreaksInBlock(stretch, at, stretch.data + at, next);
  char padded[kBlock] = {};
  std::memcpy(padded, stretch.data + at, count);
  return LoneBreaksInBlock(stretch, at, padded, next);
}

// Calls `visit(at, count, lone)` for each block of the `size` bytes of
// `stretch` from the one at `from` (a multiple of kBlock) to the end, with
// its lone breaks, the byte after the stretch taken for no LF; stops early
// where visit answers false.
template <class Visit>
void ForEachBlock(const Stretch& stretch, std::size_t size, std::size_t from, Visit visit) {
  for (std::size_t at = from; at < size; at += kBlock) {
    const std::size_t count = std::min(kBlock, size - at);
    const char next = at + kBlock < size ? stretch.data[at + kBlock] : '\0';
    if (!visit(at, count, LoneBreaksIn(stretch, at, count, next))) return;
  }
}

// Room for one block widened (Widen).
struct WidenedBlock {
  char source[2 * kBlock] = {};
  char bytes[3 * kBlock] = {};
};

// Writes the `count` bytes at `block` into `widened.bytes`, each lone break
// (a bit of `lone`) made CR LF, and answers how many bytes that made. The
// pieces between the breaks are copied a whole block's length at a time,
// which costs less than exact lengths; what a copy writes past its piece the
// next one writes over.
std::size_t Widen(const char* block, std::size_t count, BlockBits lone, WidenedBlock& widened) {
  if (count == kBlock) {
    std::memcpy(widened.source, block, kBlock);
  } else {
    std::memcpy(widened.source, block, count);
  }
  std::size_t from = 0;
  std::size_t made = 0;
  for (; lone != 0; lone &= lone - 1) {
    const auto at = static_cast<std::size_t>(std::countr_zero(lone));
    std::memcpy(widened.bytes + made, widened.source + from, kBlock);
    made += at - from;
    widened.bytes[made++] = '\r';
    widened.bytes[made++] = '\n';
    from = at + 1;
  }
  std::memcpy(widened.bytes + made, widened.source + from, kBlock);
  return made + count - from;
}

// Normalises the `size` bytes at `data` where they stand, into `length`
// bytes (their normalised length, room for which follows them), from the end
// back to the block at `first`, the first with a lone break, before which
// nothing moves. Each block is judged before anything is written over it or
// the bytes before it, and the byte after it was kept from before the block
// after it moved; runs of blocks without a lone break move up in one piece.
void WidenInPlace(char* data, std::size_t size, std::size_t length, std::size_t first) {
  WidenedBlock widened;
  std::size_t write = length;  // where the bytes already in place begin
  std::size_t run_end = size;  // the bytes from the block after this one to here move up unchanged
  char next = '\0';
  const Stretch whole{data};
  for (std::size_t at = (size - 1) / kBlock * kBlock;; at -= kBlock) {
    const std::size_t count = std::min(kBlock, size - at);
    const BlockBits lone = LoneBreaksIn(whole, at, count, next);
    next = data[at];
    if (lone != 0) {
      if (const std::size_t run = run_end - (at + count); run != 0) {
        write -= run;
        std::memmove(data + write, data + at + count, run);
      }
      const std::size_t made = Widen(data + at, count, lone, widened);
      write -= made;
      std::memcpy(data + write, widened.bytes, made);
      run_end = at;
    }
    if (at == first) return;
  }
}

}  // namespace

std::size_t NormalisedLength(std::string_view bytes) {
  std::size_t length = bytes.size();
  ForEachBlock(Stretch{bytes.data()}, bytes.size(), 0,
               [&length](std::size_t, std::size_t, BlockBits lone) {
                 length += static_cast<std::size_t>(CountBits(lone));
                 return true;
               });
  return length;
}

std::string NormaliseLineBreaks(std::string bytes) {
  const std::string_view in = bytes;
  std::size_t first = in.size();
  std::size_t length = in.size();
  const Stretch whole{in.data()};
  ForEachBlock(whole, in.size(), 0, [&](std::size_t at, std::size_t, BlockBits lone) {
    if (lone == 0) return true;
    first = at;
    return false;
  });
  if (first == in.size()) return bytes;
  ForEachBlock(whole, in.size(), first, [&length](std::size_t, std::size_t, BlockBits lone) {
    length += static_cast<std::size_t>(CountBits(lone));
    return true;
  });

  if (length <= bytes.capacity()) {
    // Room enough where the text stands (a loaded record has an eighth to
    // spare): no second buffer.
    const std::size_t size = bytes.size();
    OverwriteText(bytes, length, [size, first](char* data, std::size_t count) {
      WidenInPlace(data, size, count, first);
      return count;
    });
    return bytes;
  }
  std::string out = NewRecordText(length);
  out.append(in, 0, first);
  WidenedBlock widened;
  std::size_t copied = first;  // the bytes before it are in `out`
  ForEachBlock(whole, in.size(), first, [&](std::size_t at, std::size_t count, BlockBits lone) {
    if (lone == 0) return true;
    out.append(in, copied, at - copied);
    out.append(widened.bytes, Widen(in.data() + at, count, lone, widened));
    copied = at + count;
    return true;
  });
  out.append(in, copied);
  return out;
}

void LineBreakAppender::Append(std::string& text, std::string_view piece, std::size_t total) {
  total_ = total;
  used_ = true;
  if (piece.empty()) return;
  if (held_cr_) {
    held_cr_ = false;
    if (before_cr_starts_ && piece.front() != '\n' && !raw_ && Widens(text, 1)) {
      text.append("\r\n");
    } else {
      text.push_back('\r');
      raw_ = raw_ || (before_cr_starts_ && piece.front() != '\n');
    }
  }
  if (raw_) {
    text.append(piece);
    return;
  }
  // A CR at the end waits for the byte after it.
  const bool hold = piece.back() == '\r';
  const std::size_t judged = piece.size() - (hold ? 1 : 0);
  const Stretch stretch{piece.data(), first_starts_, before_, before_cr_starts_};
  WidenedBlock widened;
  std::size_t copied = 0;  // the bytes before it are in the text
  ForEachBlock(stretch, judged, 0, [&](std::size_t at, std::size_t count, BlockBits lone) {
    if (lone == 0) return true;
    if (!Widens(text, static_cast<std::size_t>(CountBits(lone)))) {
      raw_ = true;
      return false;
    }
    text.append(piece, copied, at - copied);
    text.append(widened.bytes, Widen(piece.data() + at, count, lone, widened));
    copied = at + count;
    return true;
  });
  if (raw_) {
    text.append(piece, copied);
    return;
  }
  text.append(piece, copied, judged - copied);
  // What the next piece follows.
  first_starts_ = StartsACharacter(stretch, piece.size());
  before_ = piece.back();
  before_cr_starts_ = hold && StartsACharacter(stretch, judged);
  held_cr_ = hold;
}

bool LineBreakAppender::Finish(std::string& text) {
  if (held_cr_) {
    held_cr_ = false;
    if (before_cr_starts_ && !raw_ && Widens(text, 1)) {
      text.append("\r\n");
    } else {
      text.push_back('\r');
      raw_ = raw_ || before_cr_starts_;
    }
  }
  return !raw_;
}

bool LineBreakAppender::Widens(const std::string& text, std::size_t more) {
  if (total_ + added_ + more > text.capacity()) return false;
  added_ += more;
  return true;
}
