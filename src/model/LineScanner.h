// Private helpers of the line reader and the finder of certain line ends: the byte scanner
// that finds, a block at a time, the few bytes a line read must look at one by one, the bits
// of a 64-byte block, and the well-formed UTF-8 tests. Most input is long runs of bytes that
// decode to themselves and touch no rule, quote or separator; the reader copies such runs
// whole and only stops where something can happen.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "model/Utf8.h"

#if defined(__SSE2__)
#include <immintrin.h>
#endif

#include "model/CpuFeatures.h"

namespace quarlo::linescan {

/// What the reader does with a byte met in a run.
enum ByteClass : std::uint8_t {
  kPlain = 0,    // decodes to itself and nothing looks at it: copied with its run
  kSpecial = 1,  // an ASCII quote or last byte of the line separator: handled inline
  kSlow = 2,     // needs full decoding (non-ASCII, undefined, or selected by a rule)
};

/// Finds the first non-plain byte of a range. Up to five ASCII bytes plus the control range
/// are tested sixteen at a time; larger sets fall back to the class table.
class StopScanner {
 public:
  /// `classes` gives each byte's class; `controlsStop` says that 0x00-0x1F and 0x7F are all
  /// non-plain (a control-character rule is active), which costs one comparison, not 33.
  void configure(const std::array<std::uint8_t, 256>& classes, bool controlsStop) {
    classes_ = &classes;
    std::size_t count = 0;
    // 0xFF already stops as >= 0x80; only the vector form reads them.
    [[maybe_unused]] std::uint8_t needles[5] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    if (controlsStop) needles[count++] = 0x7F;
    vectorized_ = true;
    for (int b = controlsStop ? 0x20 : 0x00; b < 0x80; ++b) {
      if (b == 0x7F && controlsStop) continue;
      if (classes[b] == kPlain) continue;
      if (count == 5) {
        vectorized_ = false;
        break;
      }
      needles[count++] = static_cast<std::uint8_t>(b);
    }
    // Bytes 0x80 and up always stop, so a signed "less than 0" threshold adds nothing.
#if defined(__SSE2__)
    limit_ = _mm_set1_epi8(static_cast<char>(controlsStop ? 0x20 : 0x00));
    for (std::size_t i = 0; i < 5; ++i) needles_[i] = _mm_set1_epi8(static_cast<char>(needles[i]));
#endif
  }

  /// The first byte in [p, end) whose class is not kPlain, or `end`.
  const unsigned char* find(const unsigned char* p, const unsigned char* end) const {
#if defined(__SSE2__)
    if (vectorized_) {
      const __m128i limit = limit_, n0 = needles_[0], n1 = needles_[1], n2 = needles_[2], n3 = needles_[3],
                    n4 = needles_[4];
      while (end - p >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        __m128i m = _mm_or_si128(v, _mm_cmplt_epi8(v, limit));  // high bit: >= 0x80 or control
        m = _mm_or_si128(m, _mm_or_si128(_mm_cmpeq_epi8(v, n0), _mm_cmpeq_epi8(v, n1)));
        m = _mm_or_si128(m, _mm_or_si128(_mm_cmpeq_epi8(v, n2), _mm_cmpeq_epi8(v, n3)));
        m = _mm_or_si128(m, _mm_cmpeq_epi8(v, n4));
        const int mask = _mm_movemask_epi8(m);
        if (mask != 0) return p + __builtin_ctz(static_cast<unsigned>(mask));
        p += 16;
      }
    }
#endif
    while (p < end && (*classes_)[*p] == kPlain) ++p;
    return p;
  }

 private:
  const std::array<std::uint8_t, 256>* classes_ = nullptr;
#if defined(__SSE2__)
  __m128i limit_{};       // bytes below it (signed) stop: 0x20 with controls, else only >= 0x80
  __m128i needles_[5]{};  // further stopping bytes; unused slots hold 0xFF, which stops anyway
#endif
  bool vectorized_ = false;
};

/// What a 64-byte block holds, one bit per byte (bit i for byte i).
struct BlockBits {
  std::uint64_t quotes = 0;        // the quote byte
  std::uint64_t separators = 0;    // the line separator byte
  std::uint64_t high = 0;          // 0x80 and up: the bytes of multi-byte sequences
  std::uint64_t continuation = 0;  // 0x80 to 0xBF
  std::uint64_t leads3 = 0;        // 0xE0 and up: first of three bytes or more
  std::uint64_t leads4 = 0;        // 0xF0 and up: first of four bytes or more
  std::uint64_t never = 0;         // bytes no well-formed text holds: 0xC0, 0xC1, 0xF5 and up
  std::uint64_t badSecond = 0;     // a lead whose next byte makes the sequence overlong, a
                                   // surrogate or past U+10FFFF (E0, ED, F0, F4 limit it)
};

#if defined(__SSE2__)
/// The bits of the 64 bytes at `p`; the quote is looked for only with `hasQuote`.
inline BlockBits blockBits(const unsigned char* p, unsigned char quote, bool hasQuote, unsigned char separator) {
  BlockBits bits;
  const __m128i q = _mm_set1_epi8(static_cast<char>(quote));
  const __m128i sep = _mm_set1_epi8(static_cast<char>(separator));
  // Compared as signed bytes, where 0x80..0xFF are -128..-1.
  const __m128i belowC0 = _mm_set1_epi8(static_cast<char>(0xC0));
  const __m128i belowC2 = _mm_set1_epi8(static_cast<char>(0xC2));
  const __m128i fromE0 = _mm_set1_epi8(static_cast<char>(0xDF));
  const __m128i fromF0 = _mm_set1_epi8(static_cast<char>(0xEF));
  const __m128i fromF5 = _mm_set1_epi8(static_cast<char>(0xF4));
  __m128i vs[4];
  for (int k = 0; k < 4; ++k) vs[k] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
  for (int k = 0; k < 4; ++k) {
    const __m128i v = vs[k];
    const auto shift = static_cast<unsigned>(16 * k);
    const auto bitsOf = [&](__m128i m) {
      return static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm_movemask_epi8(m))) << shift;
    };
    if (hasQuote) bits.quotes |= bitsOf(_mm_cmpeq_epi8(v, q));
    bits.separators |= bitsOf(_mm_cmpeq_epi8(v, sep));
    const std::uint64_t high = bitsOf(v);
    if (high == 0) continue;
    bits.high |= high;
    const __m128i continuation = _mm_cmplt_epi8(v, belowC0);
    bits.continuation |= bitsOf(continuation);
    // ASCII is above all of these as signed bytes; the high bit of `v` keeps it out.
    bits.leads3 |= bitsOf(_mm_and_si128(v, _mm_cmpgt_epi8(v, fromE0)));
    bits.leads4 |= bitsOf(_mm_and_si128(v, _mm_cmpgt_epi8(v, fromF0)));
    const __m128i c0c1 = _mm_andnot_si128(continuation, _mm_cmplt_epi8(v, belowC2));
    bits.never |= bitsOf(_mm_or_si128(c0c1, _mm_and_si128(v, _mm_cmpgt_epi8(v, fromF5))));
    // Each byte's next byte (the block's last has none: a lead there is cut by the block's
    // end anyway), against the limits of the four leads that narrow their second byte.
    const __m128i next = _mm_or_si128(_mm_srli_si128(v, 1), k < 3 ? _mm_slli_si128(vs[k + 1], 15) : _mm_setzero_si128());
    const auto is = [&v](int lead) { return _mm_cmpeq_epi8(v, _mm_set1_epi8(static_cast<char>(lead))); };
    const auto nextBelow = [&next](int limit) { return _mm_cmplt_epi8(next, _mm_set1_epi8(static_cast<char>(limit))); };
    const auto nextAbove = [&next](int limit) { return _mm_cmpgt_epi8(next, _mm_set1_epi8(static_cast<char>(limit))); };
    const __m128i bad = _mm_or_si128(_mm_or_si128(_mm_and_si128(is(0xE0), nextBelow(0xA0)), _mm_and_si128(is(0xED), nextAbove(0x9F))),
                                     _mm_or_si128(_mm_and_si128(is(0xF0), nextBelow(0x90)), _mm_and_si128(is(0xF4), nextAbove(0x8F))));
    bits.badSecond |= bitsOf(bad);
  }
  return bits;
}
#else
/// The bits of the 64 bytes at `p`, byte by byte, as the vector form finds them (the byte
/// after the block counts as NUL).
inline BlockBits blockBits(const unsigned char* p, unsigned char quote, bool hasQuote, unsigned char separator) {
  BlockBits bits;
  for (unsigned i = 0; i < 64; ++i) {
    const unsigned char c = p[i];
    const unsigned char next = i < 63 ? p[i + 1] : 0;
    const std::uint64_t bit = std::uint64_t{1} << i;
    const bool continues = next >= 0x80 && next <= 0xBF;
    if (hasQuote && c == quote) bits.quotes |= bit;
    if (c == separator) bits.separators |= bit;
    if (c >= 0x80) bits.high |= bit;
    if (c >= 0x80 && c <= 0xBF) bits.continuation |= bit;
    if (c >= 0xE0) bits.leads3 |= bit;
    if (c >= 0xF0) bits.leads4 |= bit;
    if (c == 0xC0 || c == 0xC1 || c >= 0xF5) bits.never |= bit;
    if ((c == 0xE0 && continues && next < 0xA0) || (c == 0xED && !(continues && next < 0xA0)) ||
        (c == 0xF0 && continues && next < 0x90) || (c == 0xF4 && !(continues && next < 0x90))) {
      bits.badSecond |= bit;
    }
  }
  return bits;
}
#endif

#if defined(__SSE2__)
/// The bytes of `v` from `low` to `high`, as unsigned bytes: all ones where they are.
inline __m128i bytesWithin(__m128i v, unsigned char low, unsigned char high) {
  const __m128i offset = _mm_sub_epi8(v, _mm_set1_epi8(static_cast<char>(low)));
  return _mm_cmpeq_epi8(_mm_min_epu8(offset, _mm_set1_epi8(static_cast<char>(high - low))), offset);
}
#endif

#if defined(__x86_64__)
/// bytesWithin for 64 bytes, one bit per byte.
[[QUARLO_WIDE_BYTES]] inline std::uint64_t bytesWithin(__m512i v, unsigned char low, unsigned char high) {
  return _mm512_cmple_epu8_mask(_mm512_sub_epi8(v, _mm512_set1_epi8(static_cast<char>(low))),
                                _mm512_set1_epi8(static_cast<char>(high - low)));
}
#endif

/// Where `a` and `b` stand among the 64 bytes at `block`, one bit per byte. A `b` of NUL is
/// not looked for (the padding of a last block is NUL).
struct TwoByteMasks {
  std::uint64_t a = 0;
  std::uint64_t b = 0;
  std::uint64_t high = 0;  // the bytes 0x80 and up
};

[[gnu::always_inline]] inline TwoByteMasks twoByteMasks(const char* block, char a, char b) {
  TwoByteMasks masks;
#if defined(__SSE2__)
  const __m128i va = _mm_set1_epi8(a);
  const __m128i vb = _mm_set1_epi8(b);
  for (int k = 0; k < 4; ++k) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * k));
    masks.a |= static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, va))))
               << (16 * k);
    masks.b |= static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, vb))))
               << (16 * k);
    masks.high |= static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm_movemask_epi8(bytes))) << (16 * k);
  }
  if (b == '\0') masks.b = 0;
#else
  for (int i = 0; i < 64; ++i) {
    if (block[i] == a) masks.a |= std::uint64_t{1} << i;
    if (b != '\0' && block[i] == b) masks.b |= std::uint64_t{1} << i;
    if (static_cast<unsigned char>(block[i]) >= 0x80) masks.high |= std::uint64_t{1} << i;
  }
#endif
  return masks;
}

/// The continuation bytes (0x80 to 0xBF) among the 64 bytes at `block`, one bit per byte.
inline std::uint64_t continuationBits(const char* block) {
  std::uint64_t bits = 0;
#if defined(__SSE2__)
  const __m128i end = _mm_set1_epi8(static_cast<char>(0xC0));
  for (int k = 0; k < 4; ++k) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * k));
    bits |= static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmplt_epi8(bytes, end))))
            << (16 * k);  // 0x80..0xBF are below 0xC0 as signed bytes, and ASCII is not
  }
#else
  for (int i = 0; i < 64; ++i) {
    if ((static_cast<unsigned char>(block[i]) & 0xC0) == 0x80) bits |= std::uint64_t{1} << i;
  }
#endif
  return bits;
}

/// The number of bits set in `x`, by halves, quarters and bytes: processors without a bit
/// count instruction run this as fast as the library's call would.
inline std::size_t bitCount(std::uint64_t x) {
  x -= (x >> 1) & 0x5555555555555555ULL;
  x = (x & 0x3333333333333333ULL) + ((x >> 2) & 0x3333333333333333ULL);
  x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
  return static_cast<std::size_t>((x * 0x0101010101010101ULL) >> 56);
}

/// For each bit, the parity of the bits up to and including it: where a quote toggle leaves
/// the in-quotes state after each byte.
inline std::uint64_t prefixParity(std::uint64_t x) {
  x ^= x << 1;
  x ^= x << 2;
  x ^= x << 4;
  x ^= x << 8;
  x ^= x << 16;
  x ^= x << 32;
  return x;
}

/// True when the `length` bytes at `s` form one well-formed UTF-8 sequence (the Unicode table
/// of well-formed byte sequences: no overlong forms, no surrogates, nothing past U+10FFFF).
inline bool isWellFormedUtf8(const unsigned char* s, std::size_t length) {
  const auto cont = [](unsigned char c) { return c >= 0x80 && c <= 0xBF; };
  const unsigned char lead = s[0];
  switch (length) {
    case 1:
      return lead < 0x80;
    case 2:
      return lead >= 0xC2 && lead <= 0xDF && cont(s[1]);
    case 3: {
      const unsigned char b1 = s[1];
      bool second;
      if (lead == 0xE0) second = b1 >= 0xA0 && b1 <= 0xBF;
      else if (lead == 0xED) second = b1 >= 0x80 && b1 <= 0x9F;
      else second = lead >= 0xE1 && lead <= 0xEF && cont(b1);
      return second && cont(s[2]);
    }
    case 4: {
      const unsigned char b1 = s[1];
      bool second;
      if (lead == 0xF0) second = b1 >= 0x90 && b1 <= 0xBF;
      else if (lead == 0xF4) second = b1 >= 0x80 && b1 <= 0x8F;
      else second = lead >= 0xF1 && lead <= 0xF3 && cont(b1);
      return second && cont(s[2]) && cont(s[3]);
    }
    default:
      return false;
  }
}

/// How many bytes from the start of the 64-byte block at `p`, with its `bits`, are well-formed
/// UTF-8 whose every sequence lies inside the block: the first ill-formed sequence (or stray
/// continuation byte) ends them, and a sequence cut by the block's end is left to the next
/// block.
inline std::size_t wellFormedLength(const unsigned char* p, const BlockBits& bits) {
  if (bits.high == 0) return 64;
  const std::uint64_t leads = bits.high & ~bits.continuation;
  std::size_t usable = 64;
  const std::uint64_t cut = (leads & (std::uint64_t{1} << 63)) | (bits.leads3 & (std::uint64_t{3} << 62)) |
                            (bits.leads4 & (std::uint64_t{7} << 61));
  if (cut != 0) usable = static_cast<std::size_t>(__builtin_ctzll(cut));
  const std::uint64_t inside = usable == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << usable) - 1;
  // Each lead claims the continuation bytes its length announces; they must be exactly the
  // block's continuation bytes, none of them past the usable part, and the leads that narrow
  // their second byte must find it in range.
  const std::uint64_t expected = ((leads & inside) << 1) | ((bits.leads3 & inside) << 2) | ((bits.leads4 & inside) << 3);
  const bool wellFormed = (expected & ~inside) == 0 && ((expected ^ bits.continuation) & inside) == 0 &&
                          ((bits.never | bits.badSecond) & inside) == 0;
  if (wellFormed) return usable;
  // Something is ill-formed: the first sequence that is, found one by one.
  for (std::uint64_t high = bits.high; high != 0;) {
    const auto at = static_cast<std::size_t>(__builtin_ctzll(high));
    const std::size_t length = utf8::sequenceLength(p[at]);
    if (length < 2 || at + length > 64 || !isWellFormedUtf8(p + at, length)) return at;
    high &= ~(((std::uint64_t{1} << length) - 1) << at);
  }
  return 64;
}

}  // namespace quarlo::linescan
