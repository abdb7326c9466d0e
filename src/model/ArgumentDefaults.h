// The value an integer argument of an operation record reads as when it is absent, for the
// few arguments whose default is not 0 (the decode and encode encodings, the write mode, and
// the kind and formats of Reformat Column). Where a record must be written whole, as the job
// store's rows are, absent arguments are written as these values, so that a saved record
// means after restoring what it meant before.
#pragma once

#include <cstdint>

#include "model/OperationRecord.h"

namespace quarlo {

/// The reading default of integer argument `key` of an operation of `code`; 0 for most.
std::int64_t defaultIntArgument(std::int64_t code, RecordKey key);

}  // namespace quarlo
