/*
 * Converts between a number field's text and its integer value.
 */
#include "editor/WindowControls.h"

#include "model/OperationRecord.h"

namespace quarlo {

// Text that yields no integer becomes 0, the same result as a typed 0.
std::int64_t numberFieldValue(std::string_view text) { return integerValueOfText(text).value_or(0); }

std::string numberFieldText(std::int64_t value) { return std::to_string(value); }

}  // namespace quarlo
