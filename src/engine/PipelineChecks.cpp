// The checks of a pipeline before its file is read.
#include "engine/PipelineChecks.h"

#include "engine/LineOperations.h"
#include "engine/RunDefaults.h"
#include "model/Encodings.h"
#include "model/Localized.h"
#include "model/OperationCode.h"

namespace quarlo {

// The limit itself is allowed: 16384 passes and 16385 gives the error. Zero and negative counts
// pass here too.
std::optional<std::string> columnCountProblem(std::string_view operation, std::int64_t count) {
  if (count <= kMostColumns) return std::nullopt;
  return localizedFormat("%@ asks for %ld columns; the most is %ld.", {operation, count, kMostColumns});
}

std::optional<std::string> pipelineProblem(const std::vector<OperationRecord>& pipeline,
                                           const FileSettings& settings) {
  // Encodings come before the records, decode before encode, and the first problem found is the
  // only one returned.
  for (const std::int64_t code : {settings.decodeEncoding, settings.encodeEncoding}) {
    if (!encoding::isKnown(code)) return localizedFormat("Unknown encoding %ld", {code});
  }
  for (const OperationRecord& record : middleRecords(pipeline)) {
    if (record.code() != op::SetInitialNumberOfColumns && record.code() != op::SetFinalNumberOfColumns) continue;
    // A record that gives no count is checked with the default count, so it is not passed over.
    const std::int64_t count = ColumnCountArguments::read(record).count.value_or(runDefaults::columnCount);
    if (auto problem = columnCountProblem(operationTitle(record.code()), count)) return problem;
  }
  return std::nullopt;
}

}  // namespace quarlo
