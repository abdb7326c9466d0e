// The line operations of a file's pipeline: Skip Line, Trim Line and Replace Line, applied in
// pipeline order to every line read. Everything fixed for the file (expressions, character
// sets, Skip Line's line numbers) is prepared once when the file's turn comes, so the work
// per line is only the matching itself.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "model/TextEdits.h"
#include "model/TextPatterns.h"
#include "model/IndexSet.h"
#include "model/OperationArguments.h"
#include "model/OperationRecord.h"

namespace quarlo {

/// One Skip Line record's arguments (201), prepared for a file.
class SkipLine {
 public:
  enum Type : std::int64_t {
    IfBlank = 0, IfContains = 1, LineNumbers = 2, IfStartsWith = 3, IfEndsWith = 4, IfMatches = 5,
  };
  explicit SkipLine(const LineEditArguments& arguments);
  /// True when `line`, the `lineNumber`th line read (1-based), is to be skipped.
  bool skips(std::string_view line, std::int64_t lineNumber);

 private:
  std::int64_t type_;
  LiteralText text_;
  LineRegex regex_;
  IndexSet lineNumbers_;
  std::int64_t skipBeyondNumber_ = -1;
};

class LineOperations {
 public:
  /// Prepares the Skip, Trim and Replace Line records among `pipeline`'s records between its
  /// first and its last; other records are passed over.
  explicit LineOperations(const std::vector<OperationRecord>& pipeline);

  /// Applies the operations in order to `line`; false when a Skip Line drops it (the later
  /// operations then do not see it).
  bool apply(std::string& line, std::int64_t lineNumber);

  bool empty() const { return operations_.empty(); }

 private:
  std::vector<std::variant<SkipLine, TextTrim, TextReplace>> operations_;
};

/// The records between the first and the last of a pipeline (none with fewer than three).
std::span<const OperationRecord> middleRecords(const std::vector<OperationRecord>& pipeline);

}  // namespace quarlo
