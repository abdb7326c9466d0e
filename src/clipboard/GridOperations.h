// The grid operations that work on the grid and the selection alone: the structural
// operations (codes 401 to 424) and the cell-content operations (311, 312, 314). Each family
// lives in its own file with the same shape: a function that applies the family's codes to
// a context and says whether the code was one of them. Split and Join, which also read and
// write the clipboard text, belong to the workspace.
//
// Every operation reads its record through the shared reading rules, so an absent or
// malformed argument falls back to a default; no record, however odd, makes one fail.
#pragma once

#include <string>

#include "clipboard/ClipboardGrid.h"
#include "clipboard/TwoDimensionalMutableIndexSet.h"
#include "model/IndexSet.h"
#include "model/OperationArguments.h"
#include "model/OperationRecord.h"

namespace quarlo {

/// What an operation changes: the grid and the selection, both in place, and the error
/// message an operation may leave (empty when it succeeded).
struct GridOperationContext {
  Grid& grid;
  TwoDimensionalMutableIndexSet& selection;
  std::string error;
};

/// Applies `record` when its code is a structural or cell-content operation; returns false,
/// changing nothing, for any other code.
bool applyGridOperation(const OperationRecord& record, GridOperationContext& context);

/// The zero-based indexes named by a one-based line-number list argument (absent: empty).
IndexSet listArgument(const TextArgument& list);

// The families; each returns false for a code that is not its own.
bool applyEditCellOperation(const OperationRecord& record, GridOperationContext& context);   // 401
bool applyDeleteOperation(const OperationRecord& record, GridOperationContext& context);     // 402-407
bool applyAddOperation(const OperationRecord& record, GridOperationContext& context);        // 408-411
bool applyMoveOperation(const OperationRecord& record, GridOperationContext& context);       // 412-415
bool applyFlipOperation(const OperationRecord& record, GridOperationContext& context);       // 416-418
bool applyMergeOperation(const OperationRecord& record, GridOperationContext& context);      // 419-422
bool applyJoinCellsOperation(const OperationRecord& record, GridOperationContext& context);  // 423-424
bool applyCellContentOperation(const OperationRecord& record, GridOperationContext& context);  // 311, 312, 314

}  // namespace quarlo
