#include "model/LineChunks.h"

#include <algorithm>
#include <array>
#include <cstring>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

#include "model/CpuFeatures.h"
#include "model/Encodings.h"
#include "model/LineScanner.h"
#include "model/SingleByteRun.h"

namespace quarlo {

bool hasCertainLines(const LineReadSettings& settings) {
  const auto ascii = [](std::string_view text) { return text.size() == 1 && static_cast<unsigned char>(text[0]) < 0x80; };
  const std::string_view quote = settings.quote;
  // A NUL quote is left out: the block masks take NUL for "no quote".
  return encoding::isKnown(settings.encoding) && settings.rules.empty() && ascii(settings.lineSeparator) &&
         (quote.empty() || (ascii(quote) && quote[0] != '\0' && quote != settings.lineSeparator));
}

namespace {

#if defined(__SSE2__)
// The UTF-8 check by the table lookups of Keiser and Lemire ("Validating UTF-8 in less than
// one instruction per byte"): the high and low halves of each byte and the high half of the
// next one each pick the errors they allow, and a pair is wrong where all three agree.
namespace utf8check {
constexpr char kTooShort = 1 << 0;      // a lead or ASCII, then a lead or ASCII where a continuation belongs
constexpr char kTooLong = 1 << 1;       // ASCII, then a continuation
constexpr char kOverlong3 = 1 << 2;     // E0 80..9F
constexpr char kTooLarge = 1 << 3;      // F4 90..BF, F5..FF
constexpr char kSurrogate = 1 << 4;     // ED A0..BF
constexpr char kOverlong2 = 1 << 5;     // C0, C1
constexpr char kTooLarge1000 = 1 << 6;  // F5..FF 80..8F
constexpr char kOverlong4 = 1 << 6;     // F0 80..8F
constexpr char kTwoConts = static_cast<char>(1 << 7);  // continuation, continuation
constexpr char kCarry = kTooShort | kTooLong | kTwoConts;
constexpr char kLarge = kCarry | kTooLarge | kTooLarge1000;
constexpr char kContinuation = kTooLong | kOverlong2 | kTwoConts;
// The errors each half byte allows: the high half of the first byte of a pair, its low half,
// and the high half of the second byte.
alignas(16) constexpr char kFirstHigh[16] = {
    kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong,
    kTwoConts, kTwoConts, kTwoConts, kTwoConts, kTooShort | kOverlong2, kTooShort,
    kTooShort | kOverlong3 | kSurrogate, kTooShort | kTooLarge | kTooLarge1000 | kOverlong4};
alignas(16) constexpr char kFirstLow[16] = {
    kCarry | kOverlong3 | kOverlong2 | kOverlong4, kCarry | kOverlong2, kCarry, kCarry, kCarry | kTooLarge,
    kLarge, kLarge, kLarge, kLarge, kLarge, kLarge, kLarge, kLarge, kLarge | kSurrogate, kLarge, kLarge};
alignas(16) constexpr char kSecondHigh[16] = {
    kTooShort, kTooShort, kTooShort, kTooShort, kTooShort, kTooShort, kTooShort, kTooShort,
    kContinuation | kOverlong3 | kTooLarge1000 | kOverlong4, kContinuation | kOverlong3 | kTooLarge,
    kContinuation | kSurrogate | kTooLarge, kContinuation | kSurrogate | kTooLarge, kTooShort, kTooShort, kTooShort,
    kTooShort};
}  // namespace utf8check

inline __m128i table16(const char (&table)[16]) { return _mm_load_si128(reinterpret_cast<const __m128i*>(table)); }

// The bytes of `input` (which follows `previous`) where an ill-formed sequence shows, one bit
// each: a byte that breaks a sequence, or the second byte of an overlong, surrogate or too
// large one.
[[gnu::target("ssse3")]] unsigned illFormedIn(__m128i input, __m128i previous) {
  const __m128i firstHigh = table16(utf8check::kFirstHigh);
  const __m128i firstLow = table16(utf8check::kFirstLow);
  const __m128i secondHigh = table16(utf8check::kSecondHigh);
  const __m128i nibble = _mm_set1_epi8(0x0F);
  const __m128i before1 = _mm_alignr_epi8(input, previous, 15);
  const __m128i pairs =
      _mm_and_si128(_mm_and_si128(_mm_shuffle_epi8(firstHigh, _mm_and_si128(_mm_srli_epi16(before1, 4), nibble)),
                                  _mm_shuffle_epi8(firstLow, _mm_and_si128(before1, nibble))),
                    _mm_shuffle_epi8(secondHigh, _mm_and_si128(_mm_srli_epi16(input, 4), nibble)));
  // The third and fourth bytes of three- and four-byte sequences must be continuations, which
  // the pair test took for two continuations in a row.
  const __m128i third = _mm_subs_epu8(_mm_alignr_epi8(input, previous, 14), _mm_set1_epi8(static_cast<char>(0xE0 - 0x80)));
  const __m128i fourth = _mm_subs_epu8(_mm_alignr_epi8(input, previous, 13), _mm_set1_epi8(static_cast<char>(0xF0 - 0x80)));
  const __m128i mustContinue = _mm_and_si128(_mm_or_si128(third, fourth), _mm_set1_epi8(static_cast<char>(0x80)));
  const __m128i errors = _mm_xor_si128(mustContinue, pairs);
  return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(errors, _mm_setzero_si128()))) ^ 0xFFFFu;
}

// How many bytes from `p` come before the first place an ill-formed sequence shows: no line
// end among them lies in or after an ill-formed sequence. A sequence the bytes end inside
// shows nowhere, but no line end follows it either. Sixteen bytes at a time.
[[gnu::target("ssse3")]] std::size_t wellFormedByLookup(const unsigned char* p, std::size_t n) {
  __m128i previous = _mm_setzero_si128();
  std::size_t pos = 0;
  for (; pos + 16 <= n; pos += 16) {
    const __m128i input = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + pos));
    if (const unsigned wrong = illFormedIn(input, previous); wrong != 0) {
      return pos + static_cast<std::size_t>(__builtin_ctz(wrong));
    }
    previous = input;
  }
  if (pos == n) return n;
  // The last bytes, padded with ASCII; what the padding shows is not theirs.
  alignas(16) unsigned char last[16] = {};
  std::memcpy(last, p + pos, n - pos);
  const unsigned wrong =
      illFormedIn(_mm_load_si128(reinterpret_cast<const __m128i*>(last)), previous) & ((1u << (n - pos)) - 1);
  return wrong != 0 ? pos + static_cast<std::size_t>(__builtin_ctz(wrong)) : n;
}

#if defined(__x86_64__)
// A 16-byte table in every lane of a 64-byte register. (Here and below, by the masked forms
// with every element kept: GCC 12 warns of the plain forms' own uninitialized start.)
[[QUARLO_WIDE_BYTES]] inline __m512i inEveryLane(const char (&table)[16]) {
  return _mm512_maskz_broadcast_i32x4(0xFFFF, table16(table));
}

// illFormedIn for 64 bytes: the tables in every 16-byte lane, the bytes before each byte
// taken across lanes.
[[QUARLO_WIDE_BYTES]] std::uint64_t illFormedIn64(__m512i input, __m512i previous) {
  const __m512i firstHigh = inEveryLane(utf8check::kFirstHigh);
  const __m512i firstLow = inEveryLane(utf8check::kFirstLow);
  const __m512i secondHigh = inEveryLane(utf8check::kSecondHigh);
  const __m512i nibble = _mm512_set1_epi8(0x0F);
  // Each lane of `lanesBefore` is the lane before it in the 128 bytes `previous` and `input`.
  const __m512i lanesBefore = _mm512_maskz_alignr_epi64(0xFF, input, previous, 6);
  const __m512i before1 = _mm512_alignr_epi8(input, lanesBefore, 15);
  const __m512i pairs = _mm512_and_si512(
      _mm512_and_si512(_mm512_shuffle_epi8(firstHigh, _mm512_and_si512(_mm512_srli_epi16(before1, 4), nibble)),
                       _mm512_shuffle_epi8(firstLow, _mm512_and_si512(before1, nibble))),
      _mm512_shuffle_epi8(secondHigh, _mm512_and_si512(_mm512_srli_epi16(input, 4), nibble)));
  const __m512i third =
      _mm512_subs_epu8(_mm512_alignr_epi8(input, lanesBefore, 14), _mm512_set1_epi8(static_cast<char>(0xE0 - 0x80)));
  const __m512i fourth =
      _mm512_subs_epu8(_mm512_alignr_epi8(input, lanesBefore, 13), _mm512_set1_epi8(static_cast<char>(0xF0 - 0x80)));
  const __m512i mustContinue =
      _mm512_and_si512(_mm512_or_si512(third, fourth), _mm512_set1_epi8(static_cast<char>(0x80)));
  const __m512i errors = _mm512_xor_si512(mustContinue, pairs);
  return _mm512_test_epi8_mask(errors, errors);
}

// wellFormedByLookup 64 bytes at a time, the last bytes loaded by mask (as ASCII padding).
[[QUARLO_WIDE_BYTES]] std::size_t wellFormedBy64(const unsigned char* p, std::size_t n) {
  __m512i previous = _mm512_setzero_si512();
  for (std::size_t pos = 0; pos < n; pos += 64) {
    const std::size_t left = n - pos;
    const __mmask64 present = left >= 64 ? ~__mmask64{0} : _bzhi_u64(~std::uint64_t{0}, static_cast<unsigned>(left));
    // Only the last bytes are loaded by mask: a loop of masked loads runs at a fraction of the
    // speed of plain ones on some processors.
    const __m512i input = left >= 64 ? _mm512_loadu_si512(p + pos) : _mm512_maskz_loadu_epi8(present, p + pos);
    if (const std::uint64_t wrong = illFormedIn64(input, previous) & present; wrong != 0) {
      return pos + static_cast<std::size_t>(__builtin_ctzll(wrong));
    }
    previous = input;
  }
  return n;
}
#endif
#endif

// wellFormedByLookup from the block bits where the processor lacks the table lookup.
std::size_t wellFormedByBits(const unsigned char* p, std::size_t n) {
  alignas(16) unsigned char last[64];
  std::size_t pos = 0;
  while (pos < n) {
    const std::size_t left = n - pos;
    const unsigned char* block = p + pos;
    if (left < 64) {
      std::memset(last, 0, sizeof last);
      std::memcpy(last, block, left);
      block = last;
    }
    const std::size_t usable = linescan::wellFormedLength(block, linescan::blockBits(block, 0, false, 0));
    if (usable == 0) return pos;
    if (usable >= left) return n;
    pos += usable;
  }
  return n;
}

// How many bytes from `p` come before the first one single-byte `encoding` leaves undefined:
// its replacement is any text, which may be the quote or end with the separator.
std::size_t definedPrefix(const unsigned char* p, std::size_t n, std::int64_t encoding) {
  std::array<bool, 256> undefined{};
  for (int b = 0; b < 256; ++b) undefined[b] = !encodings::decodeSingleByte(encoding, static_cast<unsigned char>(b));
  singlebyte::ByteSet set;
  set.assign(undefined);
  return static_cast<std::size_t>(singlebyte::findMember(p, p + n, set) - p);
}

std::size_t wellFormedPrefix(const unsigned char* p, std::size_t n) {
#if defined(__x86_64__)
  if (cpu::hasWideBytes()) return wellFormedBy64(p, n);
#endif
#if defined(__SSE2__)
  if (cpu::hasSsse3()) return wellFormedByLookup(p, n);
#endif
  return wellFormedByBits(p, n);
}

}  // namespace

CertainLines certainLines(std::string_view bytes, std::string_view quote, char separator,
                          std::vector<std::size_t>* separatorsAt, std::vector<std::int64_t>* charactersOf,
                          std::int64_t encoding) {
  CertainLines certain;
  // A reader toggles its in-quotes state at every quote and starts each line outside quotes;
  // a line ends at a separator where the line's quotes are even, so that the parity of all
  // the quotes before it is even too: the line ends are the separators where the parity of
  // the quotes so far is even, found 64 bytes at a time.
  // In a single-byte encoding every defined byte is one character of one code unit, an ASCII
  // byte decoded as itself; in UTF-8 every byte of a well-formed sequence is a character of
  // its own or part of one.
  const auto* const first = reinterpret_cast<const unsigned char*>(bytes.data());
  const bool singleByte = encodings::isSingleByte(encoding);
  const std::size_t valid =
      singleByte ? definedPrefix(first, bytes.size(), encoding) : wellFormedPrefix(first, bytes.size());
  const char quoteByte = quote.empty() ? '\0' : quote[0];
  std::uint64_t inQuotes = 0;  // all ones when the bytes so far leave the line in quotes
  std::size_t lineStart = 0;
  // Continuation bytes before the block and before the current line: a line's code points
  // are its bytes less its continuation bytes.
  std::size_t continuationsBefore = 0;
  std::size_t continuationsAtLineStart = 0;
  alignas(16) char last[64];
  for (std::size_t pos = 0; pos < valid && pos - lineStart < LineReader::kMaxLinePieceUnits; pos += 64) {
    const std::size_t left = valid - pos;
    const char* block = bytes.data() + pos;
    if (left < 64) {
      std::memset(last, 0, sizeof last);
      std::memcpy(last, block, left);
      block = last;
    }
    const linescan::TwoByteMasks masks = linescan::twoByteMasks(block, separator, quoteByte);
    const std::uint64_t inside = left >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << left) - 1;
    const std::uint64_t quoted = linescan::prefixParity(masks.b & inside) ^ inQuotes;
    const std::uint64_t continuations =
        charactersOf != nullptr && !singleByte ? linescan::continuationBits(block) & inside : 0;
    for (std::uint64_t ends = masks.a & inside & ~quoted; ends != 0; ends &= ends - 1) {
      const auto bit = static_cast<unsigned>(__builtin_ctzll(ends));
      const std::size_t at = pos + bit;
      // Units never outnumber bytes in well-formed UTF-8, so a shorter line is never cut.
      if (at - lineStart >= LineReader::kMaxLinePieceUnits) return certain;
      if (separatorsAt != nullptr) separatorsAt->push_back(at);
      if (charactersOf != nullptr) {
        const std::size_t continuationsAtEnd =
            continuationsBefore + linescan::bitCount(continuations & ((std::uint64_t{1} << bit) - 1));
        charactersOf->push_back(static_cast<std::int64_t>(at + 1 - lineStart) -
                                static_cast<std::int64_t>(continuationsAtEnd - continuationsAtLineStart));
        continuationsAtLineStart = continuationsAtEnd;
      }
      lineStart = at + 1;
      certain = {lineStart, certain.lines + 1};
    }
    continuationsBefore += linescan::bitCount(continuations);
    inQuotes = (quoted >> 63) != 0 ? ~std::uint64_t{0} : 0;
  }
  return certain;
}

}  // namespace quarlo
