// Skip Line, Trim Line and Replace Line over one line.
#include "engine/LineOperations.h"

#include "engine/RunDefaults.h"
#include "model/LineNumbers.h"
#include "model/OperationCode.h"
#include "model/OperationFlags.h"

namespace quarlo {

namespace {
bool isCaseSensitive(const LineEditArguments& arguments) {
  return flag::isSet(arguments.flags.value_or(runDefaults::editFlags), flag::CaseSensitive);
}
}  // namespace

// The span points into `pipeline`, so it is valid only while that vector lives and is not resized.
// Five records give those at indexes 1 to 3.
std::span<const OperationRecord> middleRecords(const std::vector<OperationRecord>& pipeline) {
  // The size is unsigned: for an empty pipeline or a single record, size() - 2 would wrap round to
  // a huge count.
  if (pipeline.size() < 3) return {};
  return std::span<const OperationRecord>(pipeline).subspan(1, pipeline.size() - 2);
}

// type_ is declared before text_ and regex_ and so is set first; both initializers read it.
// Whichever matcher the type does not use is built from an empty string.
SkipLine::SkipLine(const LineEditArguments& arguments)
    : type_(arguments.type.value_or(runDefaults::editType)),
      text_(type_ == IfContains || type_ == IfStartsWith || type_ == IfEndsWith ? orEmpty(arguments.text)
                                                                               : std::string(),
            isCaseSensitive(arguments)),
      regex_(type_ == IfMatches ? orEmpty(arguments.text) : std::string(), isCaseSensitive(arguments)) {
  if (type_ == LineNumbers) {
    parseLineNumbersString(orEmpty(arguments.text), lineNumbers_, &skipBeyondNumber_, false);
  }
}

bool SkipLine::skips(std::string_view line, std::int64_t lineNumber) {
  switch (type_) {
    // Only a line of no characters counts; one holding just spaces is kept.
    case IfBlank: return line.empty();
    case IfContains: return text_.foundIn(line);
    case LineNumbers:
      return lineNumbers_.contains(static_cast<std::uint64_t>(lineNumber)) ||
             (skipBeyondNumber_ > 0 && lineNumber >= skipBeyondNumber_);
    case IfStartsWith: return text_.prefixLength(line).has_value();
    case IfEndsWith: return text_.suffixStart(line).has_value();
    case IfMatches: return regex_.foundIn(line);
    // An unknown type skips nothing.
    default: return false;
  }
}

LineOperations::LineOperations(const std::vector<OperationRecord>& pipeline) {
  for (const OperationRecord& record : middleRecords(pipeline)) {
    const std::int64_t code = record.code();
    if (code != op::SkipLine && code != op::TrimLine && code != op::ReplaceLine) continue;
    const LineEditArguments arguments = LineEditArguments::read(record);
    const std::int64_t type = arguments.type.value_or(runDefaults::editType);
    switch (code) {
      case op::SkipLine: operations_.emplace_back(std::in_place_type<SkipLine>, arguments); break;
      case op::TrimLine:
        operations_.emplace_back(std::in_place_type<TextTrim>, type,
                                 arguments.fromWhere.value_or(runDefaults::trimFromWhere), orEmpty(arguments.text),
                                 isCaseSensitive(arguments));
        break;
      // Only Replace Line gets here, as the check above passed over every other code.
      default:
        operations_.emplace_back(std::in_place_type<TextReplace>, type, orEmpty(arguments.text),
                                 orEmpty(arguments.replacement), isCaseSensitive(arguments));
        break;
    }
  }
}

// Edits are made in place, so a Skip Line tests the text as earlier operations left it, while
// `lineNumber` stays the same throughout. On false, `line` may already be changed.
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
