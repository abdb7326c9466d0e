// LineReader: one file's bytes turned into lines, with the settings of that file fixed for the
// whole pass. It decodes the bytes itself (ASCII, UTF-8, Windows CP1252, Mac Roman) with a
// decode-error replacement, applies the character replacement rules while decoding, tracks
// quotes so that a quoted line separator does not end a line, and hands out one line per call,
// never longer than kMaxLinePieceUnits UTF-16 code units (longer text comes out in pieces).
//
// How a line is found (the scan tables, the plain-byte fast paths, the per-character path) is
// decided once, when the reader is made, from its settings; a read only follows that choice.
// Texts are UTF-8 in `std::string`; lengths and limits that users and stored records see are
// counted in UTF-16 code units, as the rest of the system counts them.
// Checked against tests/support/ReferenceReader.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "model/Encodings.h"

namespace quarlo {

/// The four counters a line read adds to; they are only ever added to, never cleared.
struct ReadCounters {
  std::int64_t bytesRead = 0;           // bytes obtained from the file
  std::int64_t charactersDecoded = 0;   // characters decoded successfully, before the rules
  std::int64_t linesRead = 0;           // lines ended at a separator or at end of file
  std::int64_t maxLengthLinesRead = 0;  // pieces handed out because they reached the limit
  bool operator==(const ReadCounters&) const = default;
};

/// A character replacement rule: the selector is one character (a text, compared exactly)
/// or a class (kControlCharacters, kOutsideBmp; other integers never apply); the replacement
/// may be empty, which removes the character.
struct CharacterReplacementRule {
  /// Every control character: first UTF-16 unit below U+0020, or U+007F.
  static constexpr std::int64_t kControlCharacters = 1;
  /// Every character outside the Basic Multilingual Plane (a surrogate pair in UTF-16).
  static constexpr std::int64_t kOutsideBmp = 2;

  std::variant<std::int64_t, std::string> selector;
  std::string replacement;
  bool operator==(const CharacterReplacementRule&) const = default;
};
using CharacterReplacementRules = std::vector<CharacterReplacementRule>;

/// Result of a line read.
enum ReadLineStatus : std::int32_t {
  kReadLine = 0,       // a line or a maximum-length piece was appended
  kReadFailed = 1,     // the read call failed; the message text says why, errno tells
  kReadEndOfFile = 2,  // end of file; a last line may have been appended
};

/// How one file is read. An empty quote or line separator means none; the column separator
/// splits nothing here, it only shields its characters from the class rules.
struct LineReadSettings {
  std::int64_t encoding = encoding::UTF8;
  std::string quote;
  std::string lineSeparator;
  std::string columnSeparator;
  CharacterReplacementRules rules;
  std::string decodeErrorReplacement = "?";
  bool operator==(const LineReadSettings&) const = default;
};

class LineReader {
 public:
  /// Pieces handed out reach at least this many UTF-16 code units (a surrogate pair or a
  /// multi-character replacement may take them a little past it).
  static constexpr std::size_t kMaxLinePieceUnits = 16384;
  /// Bytes requested from the file by one read call: large enough that a run over a big file
  /// spends its time decoding rather than in read calls (the size changes no result).
  static constexpr std::size_t kInputBufferSize = 65536;

  /// Reads `fd` from where it stands. The descriptor must stay open, and unmoved by others,
  /// while the reader reads it: a file read again from its start needs a new reader.
  LineReader(LineReadSettings settings, int fd);
  /// Reads `bytes`, which must outlive the reader; after them the input ends as a file does,
  /// or, with a `failure` errno, as a read that failed. For a part of a file read on another
  /// thread.
  LineReader(LineReadSettings settings, std::string_view bytes, int failure = 0);
  /// Goes on with the input of `rest` (which is left empty) under other settings: what `rest`
  /// took from its input and has not handed out yet is read first.
  LineReader(LineReadSettings settings, LineReader&& rest);
  LineReader(LineReader&&) noexcept;
  LineReader& operator=(LineReader&&) noexcept;
  ~LineReader();

  const LineReadSettings& settings() const;

  /// Appends the next line to `into` (a line separator is not appended; a piece of the
  /// maximum length is a line of its own) and adds what was read to `counters`. Messages about
  /// bad bytes and a read failure are appended to `messages` when it is not null. Returns a
  /// ReadLineStatus; after kReadFailed or kReadEndOfFile the input is done.
  std::int32_t read(std::string& into, ReadCounters& counters, std::string* messages = nullptr);

  /// The characters of the line the last read() appended when each is known to be a
  /// grapheme cluster of its own and none is NUL, from the decoding alone: every character
  /// came straight from a single-byte encoding's table (no replacement, no rule), none can
  /// join a neighbour, and no CR is followed by a line feed. Otherwise, or when the last read
  /// appended no line, -1. UTF-8 output of such a line is its own bytes, holding as many
  /// characters.
  std::int64_t lastLineOrdinaryCharacters() const;

  /// Hands out the next byte of the input, undecoded: 1 and the byte, 0 at the end, -1 when
  /// the read failed.
  int readChar(unsigned char& into);

 private:
  struct Strategy;  // the settings and what was chosen from them, fixed for the reader's life
  struct Input;     // the bytes: their source, the buffer, what a read looked ahead at
  class LineRead;   // the work of one read call

  std::unique_ptr<const Strategy> strategy_;
  std::unique_ptr<Input> input_;
};

/// The localized name of an encoding code ("UTF-8"), "(Unknown)" for other codes.
std::string stringForEncoding(std::int64_t encoding);

/// One decoded character after `rules` (which may be null): itself, a replacement, or the
/// empty text. A class rule passes over a result that the quote, the line separator or the
/// column separator contains.
std::string characterString(std::string_view character, const CharacterReplacementRules* rules,
                            std::string_view quoteString, std::string_view lineSeparator,
                            std::string_view columnSeparator);

}  // namespace quarlo
