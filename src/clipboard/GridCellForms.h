// The cell windows of the clipboard data window as plain forms: what the controls of the
// Trim, Replace, Fill and cell details windows hold, filled from a record (the remembered
// one, or the focused cell) and read into the record the window performs. The records of
// Trim, Replace and Fill carry the selection as its cell string, so a replayed record
// touches the same cells whatever is selected then.
#pragma once

#include <cstdint>
#include <string>

#include "clipboard/ClipboardGrid.h"
#include "clipboard/TwoDimensionalMutableIndexSet.h"
#include "model/OperationRecord.h"

namespace quarlo {

/// clipboardDataTrimWindow.
struct TrimCellsForm {
  std::int64_t trimWhatTag = 0;  // IntArg2: 0 string, 1 characters, 2 whitespace, 3 regex
  std::int64_t trimFromTag = 0;  // IntArg3: 0 both sides, 1 start, 2 end
  std::string text;              // Arg2
  bool caseSensitive = false;    // IntArg1 bit 1

  /// Every control from `remembered`; absent values read as 0 and empty.
  void fill(const OperationRecord& remembered);
  /// The Trim Column record (311) over `selection`.
  OperationRecord record(const TwoDimensionalMutableIndexSet& selection) const;
};

/// clipboardDataReplaceWindow.
struct ReplaceCellsForm {
  std::int64_t typeTag = 0;    // IntArg2: 0 string, 1 regular expression
  std::string what;            // Arg2
  std::string with;            // Arg3
  bool caseSensitive = false;  // IntArg1 bit 1

  void fill(const OperationRecord& remembered);
  /// The Replace Cells record (312) over `selection`.
  OperationRecord record(const TwoDimensionalMutableIndexSet& selection) const;
};

/// clipboardDataFillWindow.
struct FillCellsForm {
  std::int64_t typeTag = 0;  // IntArg1: 0 string, 1 sequence ("start,step")
  std::string text;          // Arg1

  void fill(const OperationRecord& remembered);
  /// The Fill Cells record (314) over `selection` (its cell string in Arg2).
  OperationRecord record(const TwoDimensionalMutableIndexSet& selection) const;
};

/// cellDetailsWindow: the text of the focused cell.
struct CellDetailsForm {
  std::string text;

  /// The text of the cell at (row, column), or the empty text when that is no cell
  /// (no focus, or a position beyond the end of its row).
  void fill(const Grid& grid, std::int64_t row, std::int64_t column);
  /// The Edit Cell record (401) for (row, column), -1 for none.
  OperationRecord record(std::int64_t row, std::int64_t column) const;
};

}  // namespace quarlo
