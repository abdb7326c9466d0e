/*
 * Holds a column choice as zero-based index sets and converts it from and to a 1-based list text.
 * Numbers with a table row and numbers without one are kept apart, then merged again when the list
 * is written.
 */
#include "editor/ColumnTable.h"

#include "model/LineNumbers.h"
#include "model/Localized.h"

namespace quarlo {

std::string columnRowText(const ColumnEntry& entry) {
  return localizedFormat("%ld. %@", {static_cast<std::int64_t>(entry.columnIndex + 1), entry.columnDescriptor});
}

std::vector<ColumnEntry> columnsOfFile(const InputFileRecord* file) {
  if (file == nullptr || !file->expectedColumnsInLine) return {};
  return *file->expectedColumnsInLine;
}

void ColumnTable::reload(const InputFileRecord* file) {
  rows = columnsOfFile(file);
  selectedRows.clear();
  columnsWithoutRow.clear();
}

void ColumnTable::selectColumnList(std::string_view columnList) {
  selectedRows.clear();
  columnsWithoutRow.clear();
  parseLineNumbersString(columnList, selectedRows, nullptr, true);
  if (selectedRows.lastIndex() < rows.size()) return;
  columnsWithoutRow = selectedRows;
  // With 3 rows, the list "2, 5" selects index 1 and keeps index 4 here. The check for empty rows
  // matters because size() - 1 would wrap around and clear every kept column.
  if (!rows.empty()) columnsWithoutRow.removeRange(0, rows.size() - 1);
  selectedRows.removeRange(rows.size(), IndexSet::kMaxIndex);
}

std::string ColumnTable::columnList() const {
  IndexSet columns = selectedRows;
  columns.add(columnsWithoutRow);
  return stringPlus1FromIndexSet(columns);
}

}  // namespace quarlo
