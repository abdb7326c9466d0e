// Skip Line, Trim Line and Replace Line over one line.
#include "engine/LineOperations.h"

#include "model/LineNumbers.h"
#include "model/OperationCode.h"
#include "model/OperationFlags.h"

namespace quarlo {

std::span<const OperationRecord> middleRecords(const std::vector<OperationRecord>& pipeline) {
  if (pipeline.size() < 3) return {};
  return std::span<const OperationRecord>(pipeline).subspan(1, pipeline.size() - 2);
}

SkipLine::SkipLine(const OperationRecord& record)
    : type_(record.intValue(RecordKey::IntArg2, 0)),
      text_(type_ == IfContains || type_ == IfStartsWith || type_ == IfEndsWith
                ? record.textValue(RecordKey::Arg1)
                : std::string(),
            record.hasFlag(RecordKey::IntArg1, flag::CaseSensitive)),
      regex_(type_ == IfMatches ? record.textValue(RecordKey::Arg1) : std::string(),
             record.hasFlag(RecordKey::IntArg1, flag::CaseSensitive)) {
  if (type_ == LineNumbers) {
    parseLineNumbersString(record.textValue(RecordKey::Arg1), lineNumbers_, &skipBeyondNumber_, false);
  }
}

bool SkipLine::skips(std::string_view line, std::int64_t lineNumber) {
  switch (type_) {
    case IfBlank: return line.empty();
    case IfContains: return text_.foundIn(line);
    case LineNumbers:
      return lineNumbers_.contains(static_cast<std::uint64_t>(lineNumber)) ||
             (skipBeyondNumber_ > 0 && lineNumber >= skipBeyondNumber_);
    case IfStartsWith: return text_.prefixLength(line).has_value();
    case IfEndsWith: return text_.suffixStart(line).has_value();
    case IfMatches: return regex_.foundIn(line);
    default: return false;
  }
}

LineOperations::LineOperations(const std::vector<OperationRecord>& pipeline) {
  for (const OperationRecord& record : middleRecords(pipeline)) {
    const bool caseSensitive = record.hasFlag(RecordKey::IntArg1, flag::CaseSensitive);
    switch (record.code()) {
      case op::SkipLine: operations_.emplace_back(std::in_place_type<SkipLine>, record); break;
      case op::TrimLine:
        operations_.emplace_back(std::in_place_type<TextTrim>, record.intValue(RecordKey::IntArg2, 0),
                                 record.intValue(RecordKey::IntArg3, 0), record.textValue(RecordKey::Arg1),
                                 caseSensitive);
        break;
      case op::ReplaceLine:
        operations_.emplace_back(std::in_place_type<TextReplace>, record.intValue(RecordKey::IntArg2, 0),
                                 record.textValue(RecordKey::Arg1), record.textValue(RecordKey::Arg2),
                                 caseSensitive);
        break;
      default: break;
    }
  }
}

bool LineOperations::apply(std::string& line, std::int64_t lineNumber) {
  for (auto& operation : operations_) {
    if (auto* skip = std::get_if<SkipLine>(&operation)) {
      if (skip->skips(line, lineNumber)) return false;
    } else if (auto* trim = std::get_if<TextTrim>(&operation)) {
      trim->apply(line);
    } else {
      std::get<TextReplace>(operation).apply(line);
    }
  }
  return true;
}

}  // namespace quarlo
