// The derived facts of a listed job: whether it holds operation records, and its kind.
#include "store/SavedRecords.h"

#include "model/OperationRecord.h"

namespace quarlo {

bool jobHoldsOperations(std::string_view flags) {
  const std::int64_t value = integerValueOfText(flags).value_or(0);
  return (value & kJobFlagOperationsRead) != 0 || (value & kJobFlagOperations) != 0;
}

bool isClipboardJob(std::string_view flags, std::string_view reserved) {
  const std::int64_t value = integerValueOfText(flags).value_or(0);
  return (value & kJobFlagOperations) != 0 && integerValueOfText(reserved).value_or(0) == 1;
}

}  // namespace quarlo
