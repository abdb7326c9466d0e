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
#include <memory>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

const std::array<Pair, 1u << (2 * kGcbBits + 1)>& pairTable() { return kPairTable; }

Pair pairOf(std::uint8_t before, std::uint8_t after) { return pairTable()[pairIndex(before, after)]; }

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

// The code point that ends just before `pos` (pos > 0).
char32_t codePointBefore(std::string_view text, std::size_t pos) {
  std::size_t start = pos - 1;
  while (start > 0 && pos - start < 4 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
  return utf8::decode(text, start);
}

// Whether there is a boundary at `pos`, which lies between two code points of `text`.
// Returns kNeedsContext when only ICU can tell.
Pair boundaryAt(std::string_view text, std::size_t pos) {
  if (pos == 0 || pos >= text.size()) return Pair::kBreak;
  std::size_t next = pos;
  return pairOf(property(codePointBefore(text, pos)), property(utf8::decode(text, next)));
}

// utf8::decode with the one-byte and two-byte forms (ASCII and the Latin, Greek and Cyrillic
// letters and combining marks) taken first, for the cluster count's walk.
[[gnu::always_inline]] inline char32_t decodeShortFirst(std::string_view text, std::size_t& i) {
  const auto lead = static_cast<unsigned char>(text[i]);
  if (lead < 0x80) {
    ++i;
    return lead;
  }
  if (lead >= 0xC0 && lead < 0xE0 && i + 2 <= text.size()) {
    const char32_t cp = (static_cast<char32_t>(lead & 0x1F) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3F);
    i += 2;
    return cp;
  }
  return utf8::decode(text, i);
}

// True for a property whose code point never holds together with an ordinary neighbour:
// Other and Control (and LF, which only a CR before it holds), with or without the
// Extended_Pictographic bit (that bit matters only after a ZWJ, which is not ordinary).
// Between two ordinary code points there is always a boundary.
constexpr bool isOrdinary(std::uint8_t property) {
  constexpr unsigned kOrdinary = (1u << U_GCB_OTHER) | (1u << U_GCB_CONTROL) | (1u << U_GCB_LF);
  return ((kOrdinary >> (property & 0x1Fu)) & 1u) != 0;
}

// A run of ordinary code points from `pos`, a cluster boundary: each is a cluster of its own,
// except perhaps the last, which what follows the run may join. Returns where the run ends
// (at a code point that is not ordinary, a CR or a supplementary one, or at the end); adds
// the run's code points to `codePoints` and sets `last` to where its last one starts. ASCII
// is taken sixteen bytes at a time; accented letters, CJK and the like one code point at a
// time from the property table, without the pair rules.
std::size_t ordinaryRunEnd(std::string_view text, std::size_t pos, const std::array<std::uint8_t, 0x10000>& bmp,
                           std::size_t& codePoints, std::size_t& last) {
  const std::size_t n = text.size();
  for (;;) {
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r');
    while (pos + 16 <= n) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + pos));
      const int mask = _mm_movemask_epi8(_mm_or_si128(v, _mm_cmpeq_epi8(v, cr)));
      if (mask != 0) {
        const auto plain = static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
        if (plain > 0) {
          codePoints += plain;
          last = pos + plain - 1;
          pos += plain;
        }
        break;
      }
      codePoints += 16;
      last = pos + 15;
      pos += 16;
    }
#endif
    while (pos < n && static_cast<unsigned char>(text[pos]) < 0x80 && text[pos] != '\r') {
      ++codePoints;
      last = pos++;
    }
    if (pos == n) return pos;
    const auto lead = static_cast<unsigned char>(text[pos]);
    if (lead == '\r' || lead >= 0xF0) return pos;
    std::size_t next = pos;
    if (!isOrdinary(bmp[decodeShortFirst(text, next)])) return pos;
    ++codePoints;
    last = pos;
    pos = next;
  }
}

}  // namespace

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
  if (const auto c = static_cast<unsigned char>(text[begin]); end == begin + 1 && c < 0x80 && c != '\r' && c != '\n') {
    const std::uint8_t self = bmpTable()[c];
    Pair atBegin = Pair::kBreak;
    Pair atEnd = Pair::kBreak;
    if (begin > 0 && static_cast<unsigned char>(text[begin - 1]) >= 0x80) {
      atBegin = pairOf(property(codePointBefore(text, begin)), self);
    }
    if (end < text.size() && static_cast<unsigned char>(text[end]) >= 0x80) {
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
  const std::array<std::uint8_t, 0x10000>& bmp = bmpTable();
  const auto& pairs = pairTable();
  const auto propertyOf = [&bmp](char32_t cp) { return cp < 0x10000 ? bmp[cp] : supplementaryProperty(cp); };
  const std::size_t n = text.size();
  std::size_t count = 0;
  std::size_t pos = 0;  // always at a cluster boundary here
  while (pos < n) {
    std::size_t codePoints = 0;
    std::size_t last = pos;
    const std::size_t stop = ordinaryRunEnd(text, pos, bmp, codePoints, last);
    if (stop == n) return count + codePoints;
    if (codePoints > 1) {
      count += codePoints - 1;
      pos = last;
    }
    // From there, one code point at a time and one pair rule per neighbour pair, until a
    // boundary before an ordinary code point hands back to the run scan.
    std::size_t clusterStart = pos;
    std::uint8_t before = propertyOf(decodeShortFirst(text, pos));
    ++count;
    while (pos < n) {
      std::size_t next = pos;
      const std::uint8_t after = propertyOf(decodeShortFirst(text, next));
      const Pair rule = pairs[pairIndex(before, after)];
      if (rule == Pair::kNeedsContext) {
        pos = clusterEnd(text, clusterStart);
        break;
      }
      if (rule == Pair::kBreak) {
        if (isOrdinary(after)) break;
        ++count;
        clusterStart = pos;
      }
      before = after;
      pos = next;
    }
  }
  return count;
}

}  // namespace quarlo::graphemes
