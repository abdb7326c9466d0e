// The status line texts that name operations by their title: after adding, updating or
// deleting operations of input files, and after a grid operation.
#pragma once

#include <cstdint>
#include <string>

namespace quarlo {

/// "Skip Line operation added for 3 input file(s)." or, with `added` false, "... updated
/// for ...": the title of `code` (empty for an unknown code) and the number of files.
std::string operationStatusText(std::int64_t code, std::int64_t inputFileCount, bool added);

/// "2 operation(s) deleted for 1 input file(s)."
std::string operationsDeletedStatusText(std::int64_t deletedCount, std::int64_t inputFileCount);

/// "Split operation performed.": the status after a grid operation of `code` succeeded.
std::string operationPerformedStatusText(std::int64_t code);

}  // namespace quarlo
