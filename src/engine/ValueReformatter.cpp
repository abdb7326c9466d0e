#include "engine/ValueReformatter.h"

namespace quarlo {

// Values pass through unchanged until the reformatting cascades are in place.
ValueReformatter::ValueReformatter() = default;
ValueReformatter::~ValueReformatter() = default;

std::string ValueReformatter::reformat(std::string_view value, const OperationRecord&, std::int64_t,
                                       std::optional<std::string>&) {
  return std::string(value);
}

}  // namespace quarlo
