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
}

void ColumnTable::selectColumnList(std::string_view columnList) {
  selectedRows.clear();
  parseLineNumbersString(columnList, selectedRows, nullptr, true);
  selectedRows.removeRange(rows.size(), IndexSet::kMaxIndex);
}

std::string ColumnTable::columnList() const { return stringPlus1FromIndexSet(selectedRows); }

}  // namespace quarlo
