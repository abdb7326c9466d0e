// Filling the cell windows and reading them into their records.
#include "clipboard/GridCellForms.h"

#include "model/OperationArguments.h"
#include "model/OperationCode.h"
#include "model/OperationFlags.h"
#include "model/WindowDefaults.h"

namespace quarlo {
namespace {

// Fills the fields of the cell windows from a remembered record, with defaults for absent values,
// or from a grid cell, and builds a new record from those fields. Trim, replace and fill records
// take their target from the selection passed in at that moment, not from the remembered record;
// an edit record names one row and column instead.
std::int64_t caseFlag(bool caseSensitive) { return caseSensitive ? flag::CaseSensitive : 0; }

bool caseSensitiveIn(const ColumnEditArguments& a) {
  // A record without flags is read with the windows' default flags, not as if every flag were off.
  return flag::isSet(a.flags.value_or(windowDefaults::flags), flag::CaseSensitive);
}

}  // namespace

void TrimCellsForm::fill(const OperationRecord& remembered) {
  const ColumnEditArguments a = ColumnEditArguments::read(remembered);
  trimWhatTag = a.type.value_or(windowDefaults::editType);
  trimFromTag = a.fromWhereOrFormat.value_or(windowDefaults::trimFromWhere);
  text = orEmpty(a.text);
  caseSensitive = caseSensitiveIn(a);
}

OperationRecord TrimCellsForm::record(const TwoDimensionalMutableIndexSet& selection) const {
  OperationRecord made(op::TrimCells);
  made.set(RecordKey::IntArg2, trimWhatTag);
  made.set(RecordKey::IntArg3, trimFromTag);
  made.set(RecordKey::Arg2, text);
  // Writes the whole flag value, either 0 or CaseSensitive alone, so other flags in the remembered
  // record are not carried over.
  made.set(RecordKey::IntArg1, caseFlag(caseSensitive));
  made.set(RecordKey::Arg1, selection.stringPlus1FromAllIndexes());
  return made;
}

void ReplaceCellsForm::fill(const OperationRecord& remembered) {
  const ColumnEditArguments a = ColumnEditArguments::read(remembered);
  typeTag = a.type.value_or(windowDefaults::editType);
  what = orEmpty(a.text);
  with = orEmpty(a.replacement);
  caseSensitive = caseSensitiveIn(a);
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
  const FillCellsArguments a = FillCellsArguments::read(remembered);
  typeTag = a.type.value_or(windowDefaults::fillType);
  text = orEmpty(a.text);
}

OperationRecord FillCellsForm::record(const TwoDimensionalMutableIndexSet& selection) const {
  OperationRecord made(op::FillCells);
  // The key layout differs here: IntArg1 and Arg1 hold the type and the text, where trimming and
  // replacing keep the flags and the selection.
  made.set(RecordKey::IntArg1, typeTag);
  made.set(RecordKey::Arg1, text);
  made.set(RecordKey::Arg2, selection.stringPlus1FromAllIndexes());
  return made;
}

void CellDetailsForm::fill(const Grid& grid, std::int64_t row, std::int64_t column) {
  // The order matters: the row must be known to exist before its length is read. Rows can differ
  // in length, so column 2 of a two-cell row is no cell and gives an empty text.
  const bool isCell = row >= 0 && column >= 0 && static_cast<std::size_t>(row) < grid.size() &&
                      static_cast<std::size_t>(column) < grid[static_cast<std::size_t>(row)].size();
  text = isCell ? grid[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] : std::string();
}

OperationRecord CellDetailsForm::record(std::int64_t row, std::int64_t column) const {
  OperationRecord made(op::EditCell);
  // The indexes are stored unchanged, counted from 0 as fill uses them.
  made.set(RecordKey::IntArg1, row);
  made.set(RecordKey::IntArg2, column);
  made.set(RecordKey::Arg1, text);
  return made;
}

}  // namespace quarlo
