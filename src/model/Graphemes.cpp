// Grapheme clusters: a pair table for the common case, ICU for the two context-bound pairs.
//
// The per-code-point property (Grapheme_Cluster_Break plus an Extended_Pictographic bit) of
// the Basic Multilingual Plane is read from ICU once into a 64 KB table, so walking plain text
// costs a table lookup per code point; supplementary code points ask ICU directly (they are
// rare, and most of them are emoji that go to ICU anyway).
#include "model/Graphemes.h"

#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/utext.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

#include "model/CpuFeatures.h"
#include "model/LineScanner.h"
#include "model/Utf8.h"

namespace quarlo::graphemes {
namespace {

constexpr std::uint8_t kExtPictBit = 0x80;  // Extended_Pictographic, beside the GCB value

std::uint8_t propertyFromIcu(char32_t cp) {
  const auto c = static_cast<UChar32>(cp);
  auto value = static_cast<std::uint8_t>(u_getIntPropertyValue(c, UCHAR_GRAPHEME_CLUSTER_BREAK));
  if (u_hasBinaryProperty(c, UCHAR_EXTENDED_PICTOGRAPHIC)) value |= kExtPictBit;
  return value;
}

// The property of a code point above the BMP. A text holds few distinct ones (a handful of
// emoji, each many times), so the last answers are kept per thread, one slot per low bits.
std::uint8_t supplementaryProperty(char32_t cp) {
  struct Slot {
    char32_t cp = 0;  // 0 is below the BMP's end, so an empty slot never matches
    std::uint8_t value = 0;
  };
  thread_local std::array<Slot, 64> slots{};
  Slot& slot = slots[cp & 63];
  if (slot.cp != cp) slot = {cp, propertyFromIcu(cp)};
  return slot.value;
}

const std::array<std::uint8_t, 0x10000>& bmpTable() {
  static const auto table = [] {
    auto t = std::make_unique<std::array<std::uint8_t, 0x10000>>();
    for (char32_t cp = 0; cp < 0x10000; ++cp) (*t)[cp] = propertyFromIcu(cp);
    return t;
  }();
  return *table;
}

std::uint8_t property(char32_t cp) { return cp < 0x10000 ? bmpTable()[cp] : supplementaryProperty(cp); }

enum class Pair { kBreak, kJoin, kNeedsContext };

// The pair rules of extended grapheme clusters that look only at the two neighbours.
constexpr Pair pairRule(std::uint8_t before, std::uint8_t after) {
  const unsigned a = before & ~kExtPictBit;
  const unsigned b = after & ~kExtPictBit;
  if (a == U_GCB_CR && b == U_GCB_LF) return Pair::kJoin;
  if (a == U_GCB_CONTROL || a == U_GCB_CR || a == U_GCB_LF) return Pair::kBreak;
  if (b == U_GCB_CONTROL || b == U_GCB_CR || b == U_GCB_LF) return Pair::kBreak;
  if (a == U_GCB_L && (b == U_GCB_L || b == U_GCB_V || b == U_GCB_LV || b == U_GCB_LVT)) return Pair::kJoin;
  if ((a == U_GCB_LV || a == U_GCB_V) && (b == U_GCB_V || b == U_GCB_T)) return Pair::kJoin;
  if ((a == U_GCB_LVT || a == U_GCB_T) && b == U_GCB_T) return Pair::kJoin;
  if (b == U_GCB_EXTEND || b == U_GCB_ZWJ || b == U_GCB_SPACING_MARK) return Pair::kJoin;
  if (a == U_GCB_PREPEND) return Pair::kJoin;
  if (a == U_GCB_ZWJ && (after & kExtPictBit) != 0) return Pair::kNeedsContext;
  if (a == U_GCB_REGIONAL_INDICATOR && b == U_GCB_REGIONAL_INDICATOR) return Pair::kNeedsContext;
  return Pair::kBreak;
}

// pairRule for every pair of property values, looked up instead of decided in the walks: the
// index is the GCB value before, the GCB value after, and the Extended_Pictographic bit after
// (the only one of the two bits the rule looks at).
constexpr unsigned kGcbBits = 5;
static_assert(U_GCB_COUNT <= (1 << kGcbBits));

constexpr std::size_t pairIndex(std::uint8_t before, std::uint8_t after) {
  return ((before & 0x1Fu) << (kGcbBits + 1)) | ((after & 0x1Fu) << 1) | ((after & kExtPictBit) != 0 ? 1u : 0u);
}

// Built while compiling, so a lookup is a plain load with no first-use check.
constexpr std::array<Pair, 1u << (2 * kGcbBits + 1)> kPairTable = [] {
  std::array<Pair, 1u << (2 * kGcbBits + 1)> t{};
  for (unsigned a = 0; a < (1u << kGcbBits); ++a) {
    for (unsigned b = 0; b < (1u << kGcbBits); ++b) {
      for (unsigned ext = 0; ext < 2; ++ext) {
        const auto before = static_cast<std::uint8_t>(a);
        const auto after = static_cast<std::uint8_t>(b | (ext ? kExtPictBit : 0));
        t[pairIndex(before, after)] = pairRule(before, after);
      }
    }
  }
  return t;
}();

Pair pairOf(std::uint8_t before, std::uint8_t after) { return kPairTable[pairIndex(before, after)]; }

// ICU's character iterator over `text`, one per thread (creating one costs far more than
// pointing it at a new text).
icu::BreakIterator* icuIterator(std::string_view text, UText* utext) {
  thread_local std::unique_ptr<icu::BreakIterator> iterator = [] {
    UErrorCode status = U_ZERO_ERROR;
    return std::unique_ptr<icu::BreakIterator>(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
  }();
  UErrorCode status = U_ZERO_ERROR;
  utext_openUTF8(utext, text.data(), static_cast<int64_t>(text.size()), &status);
  iterator->setText(utext, status);
  return iterator.get();
}

// Where the code point that ends just before `pos` (pos > 0) starts.
std::size_t codePointStartBefore(std::string_view text, std::size_t pos) {
  std::size_t start = pos - 1;
  while (start > 0 && pos - start < 4 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
  return start;
}

// The code point that ends just before `pos` (pos > 0).
char32_t codePointBefore(std::string_view text, std::size_t pos) {
  std::size_t start = codePointStartBefore(text, pos);
  return utf8::decode(text, start);
}

// Whether there is a boundary at `pos`, which lies between two code points of `text`.
// Returns kNeedsContext when only ICU can tell.
Pair boundaryAt(std::string_view text, std::size_t pos) {
  if (pos == 0 || pos >= text.size()) return Pair::kBreak;
  std::size_t next = pos;
  return pairOf(property(codePointBefore(text, pos)), property(utf8::decode(text, next)));
}

// Whether ICU puts a cluster boundary at `pos` of `text`.
[[gnu::noinline]] bool icuBoundaryAt(std::string_view text, std::size_t pos) {
  UText utext = UTEXT_INITIALIZER;
  const bool boundary = icuIterator(text, &utext)->isBoundary(static_cast<int32_t>(pos));
  utext_close(&utext);
  return boundary;
}

// Whether a cluster starts at `pos`, between a code point of property `before` and one of
// property `after`. The two pairs whose answer depends on what precedes them (an emoji after a
// ZWJ, a pair of regional indicators) are asked of ICU.
inline bool breaksAt(std::string_view text, std::size_t pos, std::uint8_t before, std::uint8_t after) {
  const Pair rule = pairOf(before, after);
  if (rule != Pair::kNeedsContext) [[likely]] return rule == Pair::kBreak;
  return icuBoundaryAt(text, pos);
}

// True for a property whose code point never holds together with an ordinary neighbour:
// Other and Control (and LF, which only a CR before it holds), with or without the
// Extended_Pictographic bit (that bit matters only after a ZWJ, which is not ordinary).
// Between two ordinary code points there is always a boundary.
constexpr bool isOrdinary(std::uint8_t property) {
  constexpr unsigned kOrdinary = (1u << U_GCB_OTHER) | (1u << U_GCB_CONTROL) | (1u << U_GCB_LF);
  return ((kOrdinary >> (property & 0x1Fu)) & 1u) != 0;
}

// For each stretch of 64 BMP code points (the code point shifted right by six, which the
// first two bytes of its UTF-8 form tell), whether all of them are ordinary: Latin, Greek,
// Cyrillic, CJK, most symbols. A code point outside such a stretch, or above the BMP, may
// hold to a neighbour and is looked at more closely.
const std::array<bool, 1024>& ordinaryStretches() {
  static const std::array<bool, 1024> stretches = [] {
    std::array<bool, 1024> t{};
    const auto& bmp = bmpTable();
    for (std::size_t s = 0; s < t.size(); ++s) {
      t[s] = true;
      for (std::size_t cp = s << 6; cp < (s + 1) << 6; ++cp) t[s] = t[s] && isOrdinary(bmp[cp]) && cp != '\r';
    }
    return t;
  }();
  return stretches;
}

// Whether the code point at `pos`, a lead byte, may hold to a neighbour (see above).
[[gnu::always_inline]] inline bool mayHold(std::string_view text, std::size_t pos, const std::array<bool, 1024>& ordinary) {
  const auto lead = static_cast<unsigned char>(text[pos]);
  if (lead < 0xE0) return !ordinary[lead & 0x1Fu];
  if (lead >= 0xF0 || pos + 1 >= text.size()) return true;
  return !ordinary[((lead & 0x0Fu) << 6) | (static_cast<unsigned char>(text[pos + 1]) & 0x3Fu)];
}

// The neighbour pairs held together at the non-ASCII code point at `pos`, one that may hold:
// the pair with the code point before it, and the pair with the one after it when that one
// is ASCII or cannot hold (one that may hold counts the pair with its own code point before).
std::size_t heldAround(std::string_view text, std::size_t pos, const std::array<bool, 1024>& ordinary) {
  std::size_t next = pos;
  const std::uint8_t self = property(utf8::decode(text, next));
  std::size_t held = 0;
  if (pos > 0 && !breaksAt(text, pos, property(codePointBefore(text, pos)), self)) ++held;
  if (next < text.size() && (static_cast<unsigned char>(text[next]) < 0x80 || !mayHold(text, next, ordinary))) {
    std::size_t after = next;
    if (!breaksAt(text, next, self, property(utf8::decode(text, after)))) ++held;
  }
  return held;
}

// The pairs held together at the byte at `pos`, which starts a code point and is not ASCII,
// or is a CR.
std::size_t heldAt(std::string_view text, std::size_t pos, const std::array<bool, 1024>& ordinary) {
  if (text[pos] == '\r') return pos + 1 < text.size() && text[pos + 1] == '\n' ? 1 : 0;
  return mayHold(text, pos, ordinary) ? heldAround(text, pos, ordinary) : 0;
}

#if defined(__SSE2__)
// The lead bytes among `v` in kOrdinaryLeadRanges, so that most non-ASCII letters are passed
// over without a look at each. Used only where leadRangesAreOrdinary().
inline __m128i surelyOrdinaryLeads(__m128i v) {
  __m128i leads = _mm_setzero_si128();
  for (const LeadRange& range : kOrdinaryLeadRanges) leads = _mm_or_si128(leads, linescan::bytesWithin(v, range.low, range.high));
  return leads;
}

// The bytes of `text` that start no cluster (continuation bytes and held pairs), sixteen
// bytes at a time.
std::size_t nonStartsBy16(std::string_view text, const std::array<bool, 1024>& ordinary) {
  const std::size_t n = text.size();
  std::size_t continuations = 0;
  std::size_t held = 0;
  // The last bytes are looked at from a copy padded with NUL, which counts as ASCII.
  alignas(16) char padded[16];
  const __m128i continuationEnd = _mm_set1_epi8(static_cast<char>(0xC0));
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i trustRanges = _mm_set1_epi8(leadRangesAreOrdinary() ? '\xFF' : '\0');
  for (std::size_t pos = 0; pos < n;) {
    // Continuation bytes are summed bytewise, up to 255 blocks before they are added up.
    __m128i counts = _mm_setzero_si128();
    for (int blocks = 0; blocks < 255 && pos < n; ++blocks, pos += 16) {
      const char* block = text.data() + pos;
      if (n - pos < 16) {
        std::memset(padded, 0, sizeof padded);
        std::memcpy(padded, block, n - pos);
        block = padded;
      }
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block));
      const __m128i continuation = _mm_cmplt_epi8(v, continuationEnd);  // 0x80..0xBF, as signed bytes
      counts = _mm_sub_epi8(counts, continuation);
      const __m128i leads = _mm_andnot_si128(continuation, v);
      const __m128i passedOver = _mm_and_si128(trustRanges, surelyOrdinaryLeads(v));
      const auto special = static_cast<unsigned>(
          _mm_movemask_epi8(_mm_or_si128(_mm_andnot_si128(passedOver, leads), _mm_cmpeq_epi8(v, cr))));
      for (unsigned bits = special; bits != 0; bits &= bits - 1) {
        held += heldAt(text, pos + static_cast<std::size_t>(__builtin_ctz(bits)), ordinary);
      }
    }
    const __m128i sums = _mm_sad_epu8(counts, _mm_setzero_si128());
    continuations += static_cast<std::size_t>(_mm_cvtsi128_si32(sums)) +
                     static_cast<std::size_t>(_mm_cvtsi128_si32(_mm_srli_si128(sums, 8)));
  }
  return continuations + held;
}
#endif

#if defined(__x86_64__)
// nonStartsBy16 sixty-four bytes at a time, every block loaded by mask: the texts are output
// lines, mostly one to three blocks long, and a plain load for the full ones (as the longer
// scans have) measured slower here.
[[QUARLO_WIDE_BYTES]] std::size_t nonStartsBy64(std::string_view text, const std::array<bool, 1024>& ordinary) {
  const std::size_t n = text.size();
  std::size_t nonStarts = 0;
  const __m512i continuationEnd = _mm512_set1_epi8(static_cast<char>(0xC0));
  const __m512i cr = _mm512_set1_epi8('\r');
  const bool trustRanges = leadRangesAreOrdinary();
  for (std::size_t pos = 0; pos < n; pos += 64) {
    const std::size_t left = n - pos;
    const __mmask64 present = left >= 64 ? ~__mmask64{0} : _bzhi_u64(~std::uint64_t{0}, static_cast<unsigned>(left));
    const __m512i v = _mm512_maskz_loadu_epi8(present, text.data() + pos);
    const __mmask64 continuation = _mm512_cmplt_epi8_mask(v, continuationEnd);  // 0x80..0xBF, as signed bytes
    nonStarts += static_cast<std::size_t>(_mm_popcnt_u64(continuation));
    __mmask64 special = _mm512_movepi8_mask(v) & ~continuation;
    if (trustRanges) {
      for (const LeadRange& range : kOrdinaryLeadRanges) {
        special &= ~linescan::bytesWithin(v, range.low, range.high);
      }
    }
    special |= _mm512_cmpeq_epi8_mask(v, cr);
    for (std::uint64_t bits = special; bits != 0; bits &= bits - 1) {
      nonStarts += heldAt(text, pos + static_cast<std::size_t>(__builtin_ctzll(bits)), ordinary);
    }
  }
  return nonStarts;
}
#endif

}  // namespace

std::uint64_t ordinaryLeadBits(const char* block) {
  std::uint64_t bits = 0;
#if defined(__SSE2__)
  for (int k = 0; k < 4; ++k) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * k));
    bits |= static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm_movemask_epi8(surelyOrdinaryLeads(bytes))))
            << (16 * k);
  }
#else
  for (int i = 0; i < 64; ++i) {
    const auto byte = static_cast<unsigned char>(block[i]);
    for (const LeadRange& range : kOrdinaryLeadRanges) {
      if (byte >= range.low && byte <= range.high) bits |= std::uint64_t{1} << i;
    }
  }
#endif
  return bits;
}

bool leadRangesAreOrdinary() {
  static const bool ordinary = [] {
    const auto& stretches = ordinaryStretches();
    bool all = true;
    for (const LeadRange& range : kOrdinaryLeadRanges) {
      for (unsigned lead = range.low; lead <= range.high; ++lead) {
        if (lead < 0xE0) {
          all = all && stretches[lead & 0x1Fu];
        } else {
          for (unsigned second = 0x80; second <= 0xBF; ++second) all = all && stretches[((lead & 0x0Fu) << 6) | (second & 0x3Fu)];
        }
      }
    }
    return all;
  }();
  return ordinary;
}

std::size_t clusterEnd(std::string_view text, std::size_t pos) {
  std::size_t end = pos;
  // Plain ASCII other than CR: the cluster ends after one byte when the next byte is ASCII too.
  const auto lead = static_cast<unsigned char>(text[pos]);
  if (lead < 0x80 && lead != '\r' && (pos + 1 == text.size() || static_cast<unsigned char>(text[pos + 1]) < 0x80)) {
    return pos + 1;
  }
  std::uint8_t before = property(utf8::decode(text, end));
  while (end < text.size()) {
    std::size_t next = end;
    const std::uint8_t after = property(utf8::decode(text, next));
    const Pair rule = pairOf(before, after);
    if (rule == Pair::kBreak) return end;
    if (rule == Pair::kNeedsContext) {
      UText utext = UTEXT_INITIALIZER;
      const auto result = icuIterator(text, &utext)->following(static_cast<int32_t>(pos));
      utext_close(&utext);
      return static_cast<std::size_t>(result);
    }
    before = after;
    end = next;
  }
  return end;
}

bool isWholeClusterSlow(std::string_view text, std::size_t begin, std::size_t end) {
  if (begin >= end) return false;
  // One ASCII character other than CR and LF (a separator or quote beside a non-ASCII letter):
  // with an ASCII neighbour it always breaks, so only a non-ASCII side is looked up.
  // A neighbour from a stretch of ordinary code points breaks from it without a look-up.
  if (const auto c = static_cast<unsigned char>(text[begin]); end == begin + 1 && c < 0x80 && c != '\r' && c != '\n') {
    const std::array<bool, 1024>& ordinary = ordinaryStretches();
    const std::uint8_t self = bmpTable()[c];
    Pair atBegin = Pair::kBreak;
    Pair atEnd = Pair::kBreak;
    if (begin > 0 && static_cast<unsigned char>(text[begin - 1]) >= 0x80) {
      std::size_t lead = codePointStartBefore(text, begin);
      if (mayHold(text, lead, ordinary)) atBegin = pairOf(property(utf8::decode(text, lead)), self);
    }
    if (end < text.size() && static_cast<unsigned char>(text[end]) >= 0x80 && mayHold(text, end, ordinary)) {
      std::size_t next = end;
      atEnd = pairOf(self, property(utf8::decode(text, next)));
    }
    if (atBegin == Pair::kJoin || atEnd == Pair::kJoin) return false;
    if (atBegin == Pair::kBreak && atEnd == Pair::kBreak) return true;
  }
  const Pair atBegin = boundaryAt(text, begin);
  const Pair atEnd = boundaryAt(text, end);
  if (atBegin == Pair::kJoin || atEnd == Pair::kJoin) return false;
  bool needsContext = atBegin == Pair::kNeedsContext || atEnd == Pair::kNeedsContext;
  // Inside, every neighbour pair must hold together (a CR LF separator, a letter with its marks).
  std::size_t pos = begin;
  std::uint8_t before = property(utf8::decode(text, pos));
  while (pos < end) {
    const std::uint8_t after = property(utf8::decode(text, pos));
    const Pair inside = pairOf(before, after);
    if (inside == Pair::kBreak) return false;
    if (inside == Pair::kNeedsContext) needsContext = true;
    before = after;
  }
  if (!needsContext) return true;
  UText utext = UTEXT_INITIALIZER;
  icu::BreakIterator* iterator = icuIterator(text, &utext);
  const bool whole = iterator->isBoundary(static_cast<int32_t>(begin)) &&
                     iterator->following(static_cast<int32_t>(begin)) == static_cast<int32_t>(end);
  utext_close(&utext);
  return whole;
}

bool isSingleCluster(std::string_view text) { return !text.empty() && clusterEnd(text, 0) == text.size(); }

std::size_t countClusters(std::string_view text) {
  // A cluster starts at every code point the pair rules do not hold to the one before. No two
  // ASCII code points hold together but CR LF, nor two ordinary ones, so the count is the
  // number of code points (the bytes that are not continuation bytes) less the pairs held at a
  // CR or around a code point that may hold. A block of ASCII and ordinary letters costs no
  // decoding at all.
  const std::array<bool, 1024>& ordinary = ordinaryStretches();
#if defined(__x86_64__)
  if (cpu::hasWideBytes()) return text.size() - nonStartsBy64(text, ordinary);
#endif
#if defined(__SSE2__)
  return text.size() - nonStartsBy16(text, ordinary);
#else
  std::size_t nonStarts = 0;
  for (std::size_t pos = 0; pos < text.size(); ++pos) {
    const auto byte = static_cast<unsigned char>(text[pos]);
    if ((byte & 0xC0) == 0x80) {
      ++nonStarts;
    } else if (byte >= 0x80 || byte == '\r') {
      nonStarts += heldAt(text, pos, ordinary);
    }
  }
  return text.size() - nonStarts;
#endif
}

}  // namespace quarlo::graphemes
