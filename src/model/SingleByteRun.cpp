// The single-byte run at the machine's scan width: 64 bytes at a time with AVX-512 and its
// byte moves (VBMI, VBMI2), 16 with SSSE3's byte shuffle, byte by byte without it. AVX-512
// without the byte moves runs the 16-byte form: its 64-byte form would decode a block with
// bytes 0x80 and up one byte at a time as the 16-byte form does.
#include "model/SingleByteRun.h"

#include <cstring>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

#include "model/CpuFeatures.h"

namespace quarlo::singlebyte {

void ByteSet::assign(const std::array<bool, 256>& set) {
  members = set;
  std::memset(rowsLow, 0, sizeof rowsLow);
  std::memset(rowsHigh, 0, sizeof rowsHigh);
  for (unsigned b = 0; b < 256; ++b) {
    if (!set[b]) continue;
    const unsigned high = b >> 4;
    std::uint8_t* rows = high < 8 ? rowsLow : rowsHigh;
    rows[b & 0x0F] = static_cast<std::uint8_t>(rows[b & 0x0F] | (1u << (high & 7)));
  }
}

void RunTable::set(unsigned char byte, std::string_view sequence) {
  std::uint32_t packed = 0;
  std::memcpy(&packed, sequence.data(), sequence.size());  // little-endian: the first byte lowest
  utf8[byte] = packed | static_cast<std::uint32_t>(sequence.size()) << 24;
  if (byte < 0x80) return;
  for (std::size_t k = 0; k < 3; ++k) {
    highSequences[k][byte - 0x80] = k < sequence.size() ? static_cast<std::uint8_t>(sequence[k]) : 0;
  }
}

namespace {

// Writes the sequences of `n` bytes, none of which stops the run. Each store writes four
// bytes and the next one starts where the sequence ends.
inline void decodeBytes(const unsigned char* p, std::size_t n, char*& out, const RunTable& table) {
  char* o = out;
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint32_t e = table.utf8[p[i]];
    std::memcpy(o, &e, 4);
    o += e >> 24;
  }
  out = o;
}

const unsigned char* findByBytes(const unsigned char* p, const unsigned char* end, const ByteSet& set) {
  while (p < end && !set.contains(*p)) ++p;
  return p;
}

const unsigned char* decodeByBytes(const unsigned char* p, const unsigned char* end, char*& out,
                                   const RunTable& table) {
  const unsigned char* q = p;
  while (q < end && !table.stops.contains(*q)) ++q;
  decodeBytes(p, static_cast<std::size_t>(q - p), out, table);
  return q;
}

#if defined(__SSE2__)
// One bit per byte of `v` that is in `set`: its row by the low half (the shuffle gives 0
// where the index has its top bit, which picks the table), its bit by the high half.
[[gnu::target("ssse3")]] inline unsigned membersIn(__m128i v, __m128i rowsLow, __m128i rowsHigh, __m128i bits) {
  const __m128i top = _mm_set1_epi8(static_cast<char>(0x80));
  const __m128i row = _mm_or_si128(_mm_shuffle_epi8(rowsLow, v), _mm_shuffle_epi8(rowsHigh, _mm_xor_si128(v, top)));
  const __m128i bit = _mm_shuffle_epi8(bits, _mm_and_si128(_mm_srli_epi16(v, 4), _mm_set1_epi8(0x0F)));
  return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(row, bit), bit)));
}

alignas(16) constexpr std::uint8_t kBitOfHalf[16] = {1, 2, 4, 8, 16, 32, 64, 128, 1, 2, 4, 8, 16, 32, 64, 128};

[[gnu::target("ssse3")]] const unsigned char* decodeBy16(const unsigned char* p, const unsigned char* end,
                                                         char*& out, const RunTable& table) {
  const __m128i rowsLow = _mm_load_si128(reinterpret_cast<const __m128i*>(table.stops.rowsLow));
  const __m128i rowsHigh = _mm_load_si128(reinterpret_cast<const __m128i*>(table.stops.rowsHigh));
  const __m128i bits = _mm_load_si128(reinterpret_cast<const __m128i*>(kBitOfHalf));
  while (end - p >= 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const unsigned stops = membersIn(v, rowsLow, rowsHigh, bits);
    const std::size_t n = stops != 0 ? static_cast<std::size_t>(__builtin_ctz(stops)) : 16;
    const unsigned taken = (1u << n) - 1;
    if ((static_cast<unsigned>(_mm_movemask_epi8(v)) & taken) == 0) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out), v);  // ASCII: the bytes themselves
      out += n;
    } else {
      decodeBytes(p, n, out, table);
    }
    p += n;
    if (n < 16) return p;
  }
  return decodeByBytes(p, end, out, table);
}

[[gnu::target("ssse3")]] const unsigned char* findBy16(const unsigned char* p, const unsigned char* end,
                                                       const ByteSet& set) {
  const __m128i rowsLow = _mm_load_si128(reinterpret_cast<const __m128i*>(set.rowsLow));
  const __m128i rowsHigh = _mm_load_si128(reinterpret_cast<const __m128i*>(set.rowsHigh));
  const __m128i bits = _mm_load_si128(reinterpret_cast<const __m128i*>(kBitOfHalf));
  for (; end - p >= 16; p += 16) {
    const unsigned found = membersIn(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), rowsLow, rowsHigh, bits);
    if (found != 0) return p + __builtin_ctz(found);
  }
  return findByBytes(p, end, set);
}

#if defined(__x86_64__)
// The tables of `set` in every 16-byte lane, for membersIn64.
struct WideByteSet {
  __m512i rowsLow, rowsHigh, bits;
};

[[QUARLO_WIDE_BYTES]] inline __m512i inEveryLane(const std::uint8_t (&table)[16]) {
  return _mm512_maskz_broadcast_i32x4(0xFFFF, _mm_load_si128(reinterpret_cast<const __m128i*>(table)));
}

[[QUARLO_WIDE_BYTES]] inline WideByteSet wideByteSet(const ByteSet& set) {
  return {inEveryLane(set.rowsLow), inEveryLane(set.rowsHigh), inEveryLane(kBitOfHalf)};
}

// membersIn for 64 bytes (the shuffles work lane by lane, as the tables are in every lane).
[[QUARLO_WIDE_BYTES]] inline std::uint64_t membersIn64(__m512i v, const WideByteSet& set) {
  const __m512i row = _mm512_or_si512(_mm512_shuffle_epi8(set.rowsLow, v),
                                      _mm512_shuffle_epi8(set.rowsHigh, _mm512_xor_si512(v, _mm512_set1_epi8(static_cast<char>(0x80)))));
  const __m512i bit = _mm512_shuffle_epi8(set.bits, _mm512_and_si512(_mm512_srli_epi16(v, 4), _mm512_set1_epi8(0x0F)));
  return _mm512_test_epi8_mask(row, bit);
}

[[QUARLO_WIDE_BYTES]] const unsigned char* findBy64(const unsigned char* p, const unsigned char* end,
                                                   const ByteSet& set) {
  const WideByteSet wide = wideByteSet(set);
  for (; end - p >= 64; p += 64) {
    const std::uint64_t found = membersIn64(_mm512_loadu_si512(p), wide);
    if (found != 0) return p + __builtin_ctzll(found);
  }
  return findByBytes(p, end, set);
}

// Where the bytes of sixteen sequences go in a register of four bytes each: byte 4i is the
// first byte of sequence i (from the first 64-byte operand of a two-table permute), 4i + 1
// its second (from the second operand); `thirds` puts the third bytes at 4i + 2.
struct SequencePlaces {
  alignas(64) std::uint8_t firstAndSecond[4][64];
  alignas(64) std::uint8_t thirds[4][64];
};

constexpr SequencePlaces sequencePlaces() {
  SequencePlaces places{};
  for (unsigned quarter = 0; quarter < 4; ++quarter) {
    for (unsigned j = 0; j < 64; ++j) {
      const unsigned i = 16 * quarter + j / 4;
      places.firstAndSecond[quarter][j] = static_cast<std::uint8_t>(j % 4 == 1 ? 64 + i : i);
      places.thirds[quarter][j] = static_cast<std::uint8_t>(i);
    }
  }
  return places;
}

alignas(64) constexpr SequencePlaces kSequencePlaces = sequencePlaces();

// A block holding bytes 0x80 and up: the first, second and third bytes of the 64 sequences
// are looked up at once (ASCII keeps its byte and has no others), spread into four registers
// of sixteen sequences with four bytes each, and each register is compressed to the bytes
// its sequences have.
[[QUARLO_WIDE_BYTE_MOVES]] inline void decodeMixed64(__m512i v, std::uint64_t taken, std::uint64_t high, char*& out,
                                                     const RunTable& table) {
  // A permute of two 64-byte tables looks up the low seven bits of each byte of `v`.
  const std::uint8_t(&sequences)[3][128] = table.highSequences;
  const __m512i firsts =
      _mm512_mask2_permutex2var_epi8(_mm512_load_si512(sequences[0]), v, high, _mm512_load_si512(sequences[0] + 64));
  const __m512i seconds =
      _mm512_maskz_permutex2var_epi8(high, _mm512_load_si512(sequences[1]), v, _mm512_load_si512(sequences[1] + 64));
  const __m512i thirds =
      _mm512_maskz_permutex2var_epi8(high, _mm512_load_si512(sequences[2]), v, _mm512_load_si512(sequences[2] + 64));
  const std::uint64_t three = _mm512_test_epi8_mask(thirds, thirds);
  for (unsigned quarter = 0; quarter < 4; ++quarter) {
    const unsigned shift = 16 * quarter;
    const std::uint64_t present = (taken >> shift) & 0xFFFF;
    if (present == 0) return;
    __m512i bytes = _mm512_permutex2var_epi8(firsts, _mm512_load_si512(kSequencePlaces.firstAndSecond[quarter]), seconds);
    bytes = _mm512_mask_permutexvar_epi8(bytes, 0x4444444444444444ULL, _mm512_load_si512(kSequencePlaces.thirds[quarter]),
                                         thirds);
    const std::uint64_t kept = _pdep_u64(present, 0x1111111111111111ULL) |
                               _pdep_u64((high >> shift) & 0xFFFF, 0x2222222222222222ULL) |
                               _pdep_u64((three >> shift) & 0xFFFF, 0x4444444444444444ULL);
    _mm512_storeu_si512(out, _mm512_maskz_compress_epi8(kept, bytes));
    out += _mm_popcnt_u64(kept);
  }
}

[[QUARLO_WIDE_BYTE_MOVES]] const unsigned char* decodeBy64(const unsigned char* p, const unsigned char* end,
                                                          char*& out, const RunTable& table) {
  const WideByteSet wideStops = wideByteSet(table.stops);
  while (end - p >= 64) {
    const __m512i v = _mm512_loadu_si512(p);
    const std::uint64_t stops = membersIn64(v, wideStops);
    const std::size_t n = stops != 0 ? static_cast<std::size_t>(__builtin_ctzll(stops)) : 64;
    const std::uint64_t taken = n == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << n) - 1;
    const std::uint64_t high = _mm512_movepi8_mask(v) & taken;
    if (high == 0) {
      _mm512_storeu_si512(out, v);
      out += n;
    } else {
      decodeMixed64(v, taken, high, out, table);
    }
    p += n;
    if (n < 64) return p;
  }
  return decodeByBytes(p, end, out, table);
}
#endif
#endif

}  // namespace

const unsigned char* findMember(const unsigned char* p, const unsigned char* end, const ByteSet& set) {
#if defined(__x86_64__)
  if (cpu::hasWideBytes()) return findBy64(p, end, set);
#endif
#if defined(__SSE2__)
  if (cpu::hasSsse3()) return findBy16(p, end, set);
#endif
  return findByBytes(p, end, set);
}

const unsigned char* decodeRun(const unsigned char* p, const unsigned char* end, char*& out, const RunTable& table) {
#if defined(__x86_64__)
  if (cpu::hasWideByteMoves()) return decodeBy64(p, end, out, table);
#endif
#if defined(__SSE2__)
  if (cpu::hasSsse3()) return decodeBy16(p, end, out, table);
#endif
  return decodeByBytes(p, end, out, table);
}

}  // namespace quarlo::singlebyte
