// The values a run derives from one input file's pipeline when the file's turn comes: how to
// read it (the initial record and the Replace Character rules), how to write it (the final
// record) and how to group its lines (the first Join Lines record). They stay fixed while the
// file is read.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/RunDefaults.h"
#include "model/FieldsAndLinesParser.h"
#include "model/OperationArguments.h"
#include "model/OperationRecord.h"

namespace quarlo {

struct FileSettings {
  std::int64_t decodeEncoding = runDefaults::decodeEncoding;
  std::string lineSeparator;      // empty: the contents are not split into lines
  std::string columnSeparator;    // empty: lines are not split into columns
  std::string quote;              // a double quote when quotes are removed, else empty
  bool splitLines = false;
  CharacterReplacementRules rules;
  bool addQuotes = false;
  bool leadingSeparator = false;  // one output line separator before a file's first line
  std::int64_t encodeEncoding = runDefaults::encodeEncoding;
  std::int64_t writeMode = runDefaults::outputWriteMode;
  std::string outputLineSeparator;    // only when splitLines
  std::string outputColumnSeparator;  // only when lines are split into columns
  std::string outputFileName;
  std::int64_t linesPerGroup = runDefaults::linesToJoin;  // Join Lines; below 2 nothing is joined
  std::string groupJoiner;

  /// How the file's lines are read, with `decodeErrorReplacement` in place of bytes that
  /// cannot be decoded: the settings a LineReader of the file is made with.
  LineReadSettings lineReading(std::string decodeErrorReplacement) const {
    return {decodeEncoding, quote, lineSeparator, columnSeparator, rules, std::move(decodeErrorReplacement)};
  }

  /// The settings of `pipeline`, taking its first record as the initial operation and its
  /// last as the final one by position; with fewer than two records, the defaults above.
  static FileSettings fromPipeline(const std::vector<OperationRecord>& pipeline);
};

/// The character replacement rules of every Replace Character record of `pipeline`, wherever
/// it stands, in order. A listed character contained in `quote`, `lineSeparator` or
/// `columnSeparator` (when present) gets no rule.
CharacterReplacementRules characterReplacementRules(const std::vector<OperationRecord>& pipeline,
                                                    std::string_view quote, std::string_view lineSeparator,
                                                    std::string_view columnSeparator);

}  // namespace quarlo
