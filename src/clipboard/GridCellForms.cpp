// Filling the cell windows and reading them into their records.
#include "clipboard/GridCellForms.h"

#include "model/OperationCode.h"

namespace quarlo {
namespace {

constexpr std::int64_t kCaseSensitive = 1;

std::int64_t caseFlag(bool caseSensitive) { return caseSensitive ? kCaseSensitive : 0; }

}  // namespace

void TrimCellsForm::fill(const OperationRecord& remembered) {
  trimWhatTag = remembered.intValue(RecordKey::IntArg2, 0);
  trimFromTag = remembered.intValue(RecordKey::IntArg3, 0);
  text = remembered.textValue(RecordKey::Arg2);
  caseSensitive = remembered.hasFlag(RecordKey::IntArg1, kCaseSensitive);
}

OperationRecord TrimCellsForm::record(const TwoDimensionalMutableIndexSet& selection) const {
  OperationRecord made(op::TrimCells);
  made.set(RecordKey::IntArg2, trimWhatTag);
  made.set(RecordKey::IntArg3, trimFromTag);
  made.set(RecordKey::Arg2, text);
  made.set(RecordKey::IntArg1, caseFlag(caseSensitive));
  made.set(RecordKey::Arg1, selection.stringPlus1FromAllIndexes());
  return made;
}

void ReplaceCellsForm::fill(const OperationRecord& remembered) {
  typeTag = remembered.intValue(RecordKey::IntArg2, 0);
  what = remembered.textValue(RecordKey::Arg2);
  with = remembered.textValue(RecordKey::Arg3);
  caseSensitive = remembered.hasFlag(RecordKey::IntArg1, kCaseSensitive);
}

OperationRecord ReplaceCellsForm::record(const TwoDimensionalMutableIndexSet& selection) const {
  OperationRecord made(op::ReplaceCells);
  made.set(RecordKey::IntArg2, typeTag);
  made.set(RecordKey::Arg2, what);
  made.set(RecordKey::Arg3, with);
  made.set(RecordKey::IntArg1, caseFlag(caseSensitive));
  made.set(RecordKey::Arg1, selection.stringPlus1FromAllIndexes());
  return made;
}

void FillCellsForm::fill(const OperationRecord& remembered) {
  typeTag = remembered.intValue(RecordKey::IntArg1, 0);
  text = remembered.textValue(RecordKey::Arg1);
}

OperationRecord FillCellsForm::record(const TwoDimensionalMutableIndexSet& selection) const {
  OperationRecord made(op::FillCells);
  made.set(RecordKey::IntArg1, typeTag);
  made.set(RecordKey::Arg1, text);
  made.set(RecordKey::Arg2, selection.stringPlus1FromAllIndexes());
  return made;
}

void CellDetailsForm::fill(const Grid& grid, std::int64_t row, std::int64_t column) {
  const bool isCell = row >= 0 && column >= 0 && static_cast<std::size_t>(row) < grid.size() &&
                      static_cast<std::size_t>(column) < grid[static_cast<std::size_t>(row)].size();
  text = isCell ? grid[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] : std::string();
}

OperationRecord CellDetailsForm::record(std::int64_t row, std::int64_t column) const {
  OperationRecord made(op::EditCell);
  made.set(RecordKey::IntArg1, row);
  made.set(RecordKey::IntArg2, column);
  made.set(RecordKey::Arg1, text);
  return made;
}

}  // namespace quarlo
