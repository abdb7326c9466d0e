// The one entry point to the grid operations: it hands the record to each family in turn.
#include "clipboard/GridOperations.h"

#include "model/LineNumbers.h"

namespace quarlo {

IndexSet listArgument(const TextArgument& list) {
  IndexSet indexes;
  parseLineNumbersString(orEmpty(list), indexes, nullptr, true);
  return indexes;
}

bool applyGridOperation(const OperationRecord& record, GridOperationContext& context) {
  using Family = bool (*)(const OperationRecord&, GridOperationContext&);
  static constexpr Family kFamilies[] = {
      applyEditCellOperation, applyDeleteOperation, applyAddOperation,       applyMoveOperation,
      applyFlipOperation,     applyMergeOperation,  applyJoinCellsOperation, applyCellContentOperation,
  };
  for (Family family : kFamilies) {
    if (family(record, context)) return true;
  }
  return false;
}

}  // namespace quarlo
