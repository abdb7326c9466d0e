// Where a line reader starting fresh is sure to end a line and be fresh again. A job run cuts
// a big file into chunks at such places, and a reader of its own reads each chunk on another
// thread: the lines are exactly those one reader gives reading the whole file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "model/LineReader.h"

namespace quarlo {

struct CertainLines {
  std::size_t bytes = 0;   // the prefix they make up, each with its separator
  std::int64_t lines = 0;
};

/// Whether certainLines can tell for lines read with these settings: in one of the known
/// encodings with no character rules, ended by a line separator of one ASCII byte, with no
/// quote or a quote of one other ASCII byte but NUL. A run may cut the file into chunks at
/// them, and a UTF-8 reader made with such settings hands out the lines it is sure of whole.
bool hasCertainLines(const LineReadSettings& settings);

/// The longest prefix of `bytes` that a fresh reader reads as whole lines, each ended by
/// `separator` outside quotes: all of it well-formed UTF-8 (every byte is then a character of
/// its own or part of one), or in a single-byte `encoding` all of it defined bytes, and no
/// line as long as a line piece (none is cut). Nothing is certain past the first ill-formed
/// sequence or undefined byte, or the first line that long.
/// With `separatorsAt`, the position of each of their separators is appended to it, and with
/// `charactersOf` what reading each adds to a reader's decoded characters (its code points and
/// its separator).
CertainLines certainLines(std::string_view bytes, std::string_view quote, char separator,
                          std::vector<std::size_t>* separatorsAt = nullptr,
                          std::vector<std::int64_t>* charactersOf = nullptr,
                          std::int64_t encoding = encoding::UTF8);

/// What reading one of those lines adds to a reader's counters, from its length without the
/// separator and its decoded characters.
inline ReadCounters countersOfCertainLine(std::size_t length, std::int64_t characters) {
  // Every character is decoded, the separator too, and nothing is cut.
  return {static_cast<std::int64_t>(length) + 1, characters, 1, 0};
}

}  // namespace quarlo
