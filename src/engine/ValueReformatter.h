// Value reformatting for Reformat Column (303): dates, times, date-times, integers and
// numbers. One reformatter serves one run: the reading formatters are made once and reused,
// writing formatters once per distinct output format.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "model/OperationRecord.h"

namespace quarlo {

class ValueReformatter {
 public:
  ValueReformatter();
  ~ValueReformatter();
  ValueReformatter(const ValueReformatter&) = delete;
  ValueReformatter& operator=(const ValueReformatter&) = delete;

  /// The field `value` of 1-based line `lineNumber` reformatted as `operation` asks. When a
  /// date, time or date-time cannot be read, `warning` receives the warning text to log
  /// (level 1) and the result is the value unchanged, or the replacement text when the
  /// operation's use-replacement flag is set.
  std::string reformat(std::string_view value, const OperationRecord& operation, std::int64_t lineNumber,
                       std::optional<std::string>& warning);
};

}  // namespace quarlo
