// What a run refuses in a file's pipeline before reading the file: values no run can carry
// out. An encoding code the reader and the writer do not know would give an output of
// nothing, a line of the log for each character, and a run reported as a success; a count of
// columns in the billions would take the memory of the machine for one line, or abort the
// program. Such a file is passed over with one error in the log, and the run goes on.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/FileSettings.h"
#include "model/OperationRecord.h"

namespace quarlo {

/// The most columns Set Initial and Set Final Number of Columns may bring a line to: as many
/// as the clipboard grid holds in one line, far more than any table a person reads, and few
/// enough that a line of them stays small.
inline constexpr std::int64_t kMostColumns = 16384;

/// The error of `operation` (the title of a Set Initial or Set Final Number of Columns record
/// or window) asking for `count` columns, more than kMostColumns; nullopt within it.
std::optional<std::string> columnCountProblem(std::string_view operation, std::int64_t count);

/// The first thing of `pipeline` (read as `settings`) that no run can carry out, as the
/// error to log: an unknown decode or encode encoding, then a column count above the most.
std::optional<std::string> pipelineProblem(const std::vector<OperationRecord>& pipeline,
                                           const FileSettings& settings);

}  // namespace quarlo
