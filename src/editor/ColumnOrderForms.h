// The windows that arrange whole columns, Rearrange Columns and Join Columns, as plain
// forms. Both show column entries of the selected input file and store them by their
// 1-based column numbers: a rearrange order "3, 1, 2", join groups "1 + 2, 3, 4 + 5".
#pragma once

#include <string>
#include <vector>

#include "model/IndexSet.h"
#include "model/InputFileRecord.h"
#include "model/OperationRecord.h"

namespace quarlo {

/// The rearrange form of `entries`: ColumnIndex + 1 of each, in order, joined by ", ".
std::string stringListFromColumnDictionaryArray(const std::vector<ColumnEntry>& entries);

/// The entries named by a stored list of 1-based column numbers separated by ",": each
/// piece that reads as a number n from 1 to entries.size() adds entries[n - 1], in order;
/// other pieces are dropped.
std::vector<ColumnEntry> entriesFromColumnNumbers(std::string_view numbers,
                                                  const std::vector<ColumnEntry>& entries);

/// rearrangeColumnsOperationWindow: the list's order is the new column order.
struct RearrangeColumnsForm {
  std::vector<ColumnEntry> columns;

  /// With exactly one input file selected (`file` not null) the list becomes its columns
  /// in file order; otherwise it keeps its previous contents.
  void prepareToAdd(const InputFileRecord* file);
  /// Lists the file's columns in the stored order. The window opens to edit only with
  /// exactly one input file selected: returns false, changing nothing, when `file` is null.
  bool fill(const OperationRecord& record, const InputFileRecord* file);
  /// Arg1 is the rearrange form of the list.
  void readInto(OperationRecord& record) const;
};

using ColumnGroup = std::vector<ColumnEntry>;

/// "1. a, 2. b": the row text of a join group.
std::string columnGroupRowText(const ColumnGroup& group);

/// joinColumnsOperationWindow: an ordered list of groups, one per row, several rows
/// selectable; the Join and Unjoin buttons act on the selected groups.
struct JoinColumnsForm {
  std::vector<ColumnGroup> groups;
  IndexSet selectedRows;
  std::string separator;     // Arg2, taken as typed
  bool joinEnabled = false;  // more than one group selected
  bool unjoinEnabled = false;  // a selected group holds two or more columns

  /// With exactly one input file selected, one single-column group per column, in the order
  /// of the pipeline's first Rearrange Columns operation when it has one, else in file order;
  /// otherwise the groups stay as they were.
  void prepareToAdd(const InputFileRecord* file);
  /// The groups stored in Arg1 over the columns of `file` (null unless exactly one file is
  /// selected): a piece with "+" becomes one group of its valid numbers (possibly empty), a
  /// piece naming one valid number a single-column group; other pieces are dropped.
  void fill(const OperationRecord& record, const InputFileRecord* file);
  /// Arg1 is the join-group form of the groups, Arg2 the separator.
  void readInto(OperationRecord& record) const;

  /// The selection changed: recomputes which buttons are enabled.
  void updateJoinColumnsOperationWindow();
  /// Merges the selected groups into one (row order, each group's entries in their order)
  /// at the row of the first of them, which becomes the selection.
  void joinButtonClicked();
  /// Splits each selected group into single-column groups in its place, ordered by column
  /// number; the new rows become the selection.
  void unjoinButtonClicked();
};

}  // namespace quarlo
