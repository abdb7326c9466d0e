// A run of text in a single-byte encoding decoded through the encoding's table straight to
// UTF-8, a block of bytes at a time: the line reader's fast path for Windows CP1252 and Mac
// Roman. Each block is tested against the set of bytes the run must stop at (the reader's
// quote and separator, undefined bytes, bytes a rule selects, bytes it notes); a block of
// ASCII before the first of them is stored whole, one with other bytes is decoded from a
// table of ready UTF-8 sequences: byte by byte, or, where the processor can move bytes
// across a 64-byte register, by looking the whole block up and keeping the bytes each
// sequence has. Every byte decoded here is one character of the
// Basic Multilingual Plane, one UTF-16 code unit, so the caller counts units by bytes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace quarlo::singlebyte {

/// A set of byte values, tested a vector at a time by the two halves of each byte: the low
/// half picks a row of eight bits from one of two 16-byte tables, the high half the bit.
struct ByteSet {
  void assign(const std::array<bool, 256>& set);
  bool contains(unsigned char byte) const { return members[byte]; }

  std::array<bool, 256> members{};
  // The rows, indexed by a byte's low half: bit h of rowsLow for the high half h (0-7), of
  // rowsHigh for h + 8.
  alignas(16) std::uint8_t rowsLow[16] = {};
  alignas(16) std::uint8_t rowsHigh[16] = {};
};

/// What a run decodes with: the UTF-8 of every byte it may decode (its bytes in the low three
/// bytes, its length in the top one, 0 for a byte it may not), and where it stops.
struct RunTable {
  /// Lets the run decode `byte` (ASCII as itself) as the one to three bytes of `sequence`.
  void set(unsigned char byte, std::string_view sequence);

  std::array<std::uint32_t, 256> utf8{};
  ByteSet stops;  // every byte without a sequence, and those the caller wants to see itself
  // The first, second and third bytes of the sequences of the bytes 0x80 and up (0 where
  // there is none), for the forms that look up a vector of bytes at once.
  alignas(64) std::uint8_t highSequences[3][128] = {};
};

/// The first byte of [p, end) that is in `set`, or `end`, a vector at a time.
const unsigned char* findMember(const unsigned char* p, const unsigned char* end, const ByteSet& set);

/// Decodes the bytes from `p` up to `end` or the first byte of `table.stops`, writing their
/// UTF-8 at `out`, which is advanced; the place of that byte (or `end`). Up to 64 bytes past
/// the written ones may be overwritten: `out` needs room for three bytes a byte plus 64.
const unsigned char* decodeRun(const unsigned char* p, const unsigned char* end, char*& out, const RunTable& table);

}  // namespace quarlo::singlebyte
