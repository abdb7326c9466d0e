// FieldsAndLinesParser: the text machinery beneath the engine under the one name its callers
// have always used. The work is done by the line reader (LineReader.h), the field splitter
// (FieldSplitter.h, with the add-quotes rule in FieldQuoting.h) and the string writer
// (StringWriter.h), which this header brings in; the class adds only the line read in its
// per-call form, for callers that pass a file's settings with every line, and passes
// everything else straight on.
//
// One object serves one pass over one input. Its first line read makes a LineReader from that
// call's settings, and later calls read on with it; a call whose settings differ makes a new
// reader over the same input, which reads on exactly where the old one stopped. Where the
// settings are known before the first line, a LineReader made once is the plainer way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/FieldQuoting.h"
#include "model/FieldSplitter.h"
#include "model/LineReader.h"
#include "model/StringWriter.h"

namespace quarlo {

class FieldsAndLinesParser {
 public:
  static constexpr std::size_t kMaxLinePieceUnits = LineReader::kMaxLinePieceUnits;
  static constexpr std::size_t kInputBufferSize = LineReader::kInputBufferSize;

  FieldsAndLinesParser();
  ~FieldsAndLinesParser();
  FieldsAndLinesParser(const FieldsAndLinesParser&) = delete;
  FieldsAndLinesParser& operator=(const FieldsAndLinesParser&) = delete;

  static std::string stringForEncoding(std::int64_t encoding) { return quarlo::stringForEncoding(encoding); }

  /// Hands out the next byte of `fd`: 1 and the byte, 0 at end of file, -1 when the read failed.
  int readCharFrom(int fd, unsigned char& into);

  /// Appends the next line of `fd` to `into`, as LineReader::read does with these settings.
  /// An empty quote or line separator means none; `rules` may be null; a missing
  /// decode-error replacement means "?". Messages are appended to `errorString` when it is not
  /// null. The descriptor is the one of the first call all through the pass.
  std::int32_t readLineFrom(int fd, std::int64_t encoding, std::string_view quoteString,
                            std::string_view lineSeparator, std::string_view columnSeparator, std::string& into,
                            const CharacterReplacementRules* rules,
                            std::optional<std::string_view> decodeErrorReplacement, ReadCounters& stats,
                            std::string* errorString);

  static std::string characterString(std::string_view character, const CharacterReplacementRules* rules,
                                     std::string_view quoteString, std::string_view lineSeparator,
                                     std::string_view columnSeparator) {
    return quarlo::characterString(character, rules, quoteString, lineSeparator, columnSeparator);
  }

  static void findFieldsInLine(std::string_view line, std::vector<std::string>& fields,
                               std::string_view separatorString, std::string_view quoteString) {
    quarlo::findFieldsInLine(line, fields, separatorString, quoteString);
  }
  static void findFieldViewsInLine(std::string_view line, std::vector<std::string_view>& fields,
                                   std::string& storage, std::string_view separatorString,
                                   std::string_view quoteString) {
    quarlo::findFieldViewsInLine(line, fields, storage, separatorString, quoteString);
  }
  static std::string quotedField(std::string_view field) { return quarlo::quotedField(field); }
  static void appendQuotedField(std::string& out, std::string_view field) { quarlo::appendQuotedField(out, field); }

  static std::int64_t encodeString(std::string_view text, std::int64_t encoding,
                                   std::string_view encodeErrorReplacement, std::int64_t& encodedCharacters,
                                   std::string& out) {
    return quarlo::encodeString(text, encoding, encodeErrorReplacement, encodedCharacters, out);
  }
  static std::int64_t writeStringToFileDescriptor(int fd, std::string_view text, std::int64_t encoding,
                                                  std::string_view encodeErrorReplacement,
                                                  std::int64_t& encodedCharacters) {
    return quarlo::writeStringToFileDescriptor(fd, text, encoding, encodeErrorReplacement, encodedCharacters);
  }

 private:
  std::optional<LineReader> reader_;  // made by the first read, from `fd`
};

}  // namespace quarlo
