// FieldsAndLinesParser: the text machinery beneath the engine.
//   - the line reader: decodes a file's bytes itself (ASCII, UTF-8, Windows CP1252, Mac
//     Roman) with decode-error replacement, applies character replacement rules while
//     decoding, tracks quotes so a quoted line separator does not end a line, and hands out
//     one line per call, never longer than kMaxLinePieceUnits UTF-16 code units (longer text
//     comes out in pieces);
//   - the field splitter: cuts a line at a one-character column separator, walking grapheme
//     clusters, with double-quote handling;
//   - the string writer: encodes a text cluster by cluster with encode-error replacement.
//
// Texts are UTF-8 in `std::string`; lengths and limits that users and stored records see are
// counted in UTF-16 code units, as the rest of the system counts them. One reader object
// serves one pass over one file descriptor; the splitter and writer keep no state.
// Implemented in LineReader.cpp, FieldSplitter.cpp and StringWriter.cpp.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace quarlo {

/// The four counters a line read adds to; they are only ever added to, never cleared.
struct ReadCounters {
  std::int64_t bytesRead = 0;           // bytes obtained from the file
  std::int64_t charactersDecoded = 0;   // characters decoded successfully, before the rules
  std::int64_t linesRead = 0;           // lines ended at a separator or at end of file
  std::int64_t maxLengthLinesRead = 0;  // pieces handed out because they reached the limit
};

/// A character replacement rule: the selector is one character (a text, compared exactly)
/// or a class (1 every control character, 2 every character outside the BMP; other integers
/// never apply); the replacement may be empty, which removes the character.
struct CharacterReplacementRule {
  std::variant<std::int64_t, std::string> selector;
  std::string replacement;
  bool operator==(const CharacterReplacementRule&) const = default;
};
using CharacterReplacementRules = std::vector<CharacterReplacementRule>;

/// Result of readLineFrom.
enum ReadLineStatus : std::int32_t {
  kReadLine = 0,       // a line or a maximum-length piece was appended
  kReadFailed = 1,     // the read call failed; the message text says why
  kReadEndOfFile = 2,  // end of file; a last line may have been appended
};

class FieldsAndLinesParser {
 public:
  /// Pieces handed out reach at least this many UTF-16 code units (a surrogate pair or a
  /// multi-character replacement may take them a little past it).
  static constexpr std::size_t kMaxLinePieceUnits = 16384;
  /// Bytes requested from the file by one read call: large enough that a run over a big file
  /// spends its time decoding rather than in read calls (the size changes no result).
  static constexpr std::size_t kInputBufferSize = 65536;

  FieldsAndLinesParser();
  ~FieldsAndLinesParser();
  FieldsAndLinesParser(const FieldsAndLinesParser&) = delete;
  FieldsAndLinesParser& operator=(const FieldsAndLinesParser&) = delete;

  /// The localized name of an encoding code ("UTF-8"), "(Unknown)" for other codes.
  static std::string stringForEncoding(std::int64_t encoding);

  /// From now on the reader's bytes come from `bytes`, which must outlive the reading, instead
  /// of a file (the `fd` of the calls below is not used); after them the input ends as a file
  /// does, or, with a `failure` errno, as a read that failed. For a part of a file read on
  /// another thread.
  void readFromMemory(std::string_view bytes, int failure = 0);

  /// Hands out the next byte of `fd`: 1 and the byte, 0 at end of file, -1 when the read failed.
  int readCharFrom(int fd, unsigned char& into);

  /// Appends the next line of `fd` to `into`, decoded from `encoding`. An empty quote or line
  /// separator means none; `columnSeparator` only shields its characters from the class rules.
  /// `rules` may be null; a missing decode-error replacement means "?". Messages about bad
  /// bytes and read failures are appended to `errorString` when it is not null. Returns a
  /// ReadLineStatus; after kReadFailed or kReadEndOfFile the caller stops reading this file.
  std::int32_t readLineFrom(int fd, std::int64_t encoding, std::string_view quoteString,
                            std::string_view lineSeparator, std::string_view columnSeparator,
                            std::string& into, const CharacterReplacementRules* rules,
                            std::optional<std::string_view> decodeErrorReplacement,
                            ReadCounters& stats, std::string* errorString);

  /// One decoded character after the rules: itself, a replacement, or the empty text.
  static std::string characterString(std::string_view character, const CharacterReplacementRules* rules,
                                     std::string_view quoteString, std::string_view lineSeparator,
                                     std::string_view columnSeparator);

  /// Appends the fields of `line` to `fields`. An empty separator or quote means none; a
  /// separator or quote matches only a whole grapheme cluster equal to it.
  static void findFieldsInLine(std::string_view line, std::vector<std::string>& fields,
                               std::string_view separatorString, std::string_view quoteString);

  /// findFieldsInLine without a string per field: `fields` is cleared and gets views of the
  /// fields, into `line` for a field that is one stretch of it and into `storage` for one put
  /// together from several (a doubled quote, text around quotes). `storage` is cleared and
  /// reserved here; the views stay valid while `line` and `storage` are left unchanged.
  static void findFieldViewsInLine(std::string_view line, std::vector<std::string_view>& fields,
                                   std::string& storage, std::string_view separatorString,
                                   std::string_view quoteString);

  /// `field` with every double quote doubled, between two double quotes.
  static std::string quotedField(std::string_view field);
  /// Appends quotedField(field) to `out` without a temporary.
  static void appendQuotedField(std::string& out, std::string_view field);

  /// Encodes `text` cluster by cluster into `out` (bytes of `encoding`), putting the encoded
  /// `encodeErrorReplacement` in place of a cluster the encoding cannot hold; adds the number
  /// of clusters encoded to `encodedCharacters`. A cluster whose replacement cannot be encoded
  /// either is dropped and reported on standard error. Returns the number of bytes appended.
  static std::int64_t encodeString(std::string_view text, std::int64_t encoding,
                                   std::string_view encodeErrorReplacement,
                                   std::int64_t& encodedCharacters, std::string& out);

  /// encodeString, then writes the bytes to `fd`. Returns the bytes written (0 for an empty
  /// text), or -1 when a write failed (errno tells why).
  static std::int64_t writeStringToFileDescriptor(int fd, std::string_view text, std::int64_t encoding,
                                                  std::string_view encodeErrorReplacement,
                                                  std::int64_t& encodedCharacters);

 private:
  struct ReaderState;  // settings of the last line read, derived scan tables, looked-ahead text
  class LineRead;      // the work of one readLineFrom call

  /// Reads the next block into the buffer: the byte count, 0 at end of file, -1 on failure.
  long refillInputBuffer(int fd);

  unsigned char inputBuffer_[kInputBufferSize + 1];  // last byte stays zero
  struct MemoryInput {
    std::string_view left;  // bytes not yet in the buffer
    int failure = 0;        // errno of the read that fails after them; 0: they end the input
  };
  std::optional<MemoryInput> memory_;                // bytes read instead of a file
  std::uint64_t inputBufferIndex_ = 0;               // next byte to hand out
  std::uint64_t bytesReadIntoInputBuffer_ = 0;       // valid bytes in the buffer
  std::unique_ptr<ReaderState> state_;
};

}  // namespace quarlo
