// The column table of the column windows: one row per column the last run found in the
// selected input file, several rows selectable, the selection standing for a column list
// ("1 - 3, 5"). Also the row text that every column list of these windows shows.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/IndexSet.h"
#include "model/InputFileRecord.h"

namespace quarlo {

/// "3. Price": the 1-based column number and the text the column held.
std::string columnRowText(const ColumnEntry& entry);

/// The columns of `file` in list order, or none when `file` is null (not exactly one input
/// file selected) or no run has found its columns yet.
std::vector<ColumnEntry> columnsOfFile(const InputFileRecord* file);

struct ColumnTable {
  std::vector<ColumnEntry> rows;  // row i stands for column i
  IndexSet selectedRows;
  // Columns of the stored list that the table has no row for (several files selected, no run
  // yet, or a wider line later in the file). They are kept and written back, so pressing Done
  // to change another control never silently drops the user's columns.
  IndexSet columnsWithoutRow;

  /// Shows the columns of `file` (see columnsOfFile) with no row selected.
  void reload(const InputFileRecord* file);
  /// Selects exactly the rows named by a stored column list (1-based); numbers beyond the
  /// table's rows select no row and are kept in columnsWithoutRow.
  void selectColumnList(std::string_view columnList);
  /// The selected rows and the kept columns without a row, as a column list; the empty text
  /// when there are none.
  std::string columnList() const;
  /// The controls that act on columns are enabled exactly when the list names a column.
  bool hasSelection() const { return !selectedRows.empty() || !columnsWithoutRow.empty(); }
};

}  // namespace quarlo
