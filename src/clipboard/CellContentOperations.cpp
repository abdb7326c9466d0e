// Trim (311), Replace (312) and Fill (314) of the cells named by the record's cell string.
// The cell string is read into a selection of its own, so a replayed record touches the
// cells it named when it was made, whatever is selected now. Only existing cells are
// visited, row by row from the top and left to right; no row is padded.
//
// Text searches ignore case unless bit 1 of IntArg1 is set, and patterns are compiled once
// per operation, not per cell. A pattern or template that ICU refuses leaves the cells as
// they were: these operations report no error of their own.
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "clipboard/GridOperations.h"
#include "model/OperationCode.h"
#include "model/TextEdits.h"

namespace quarlo {
namespace {

using CellEdit = std::function<void(std::string&)>;

void editSelectedCells(Grid& grid, const TwoDimensionalMutableIndexSet& cells, const CellEdit& edit) {
  for (std::size_t r = 0; r < grid.size(); ++r) {
    GridRow& row = grid[r];
    for (std::size_t c = 0; c < row.size(); ++c) {
      if (cells.containsRowIndex(r, c)) edit(row[c]);
    }
  }
}

// Trimming and replacing a cell is trimming and replacing a field of a file pipeline: the
// same edits, prepared once per operation, applied to every selected cell.
CellEdit trimEdit(const OperationRecord& record) {
  auto trim = std::make_shared<TextTrim>(record.intValue(RecordKey::IntArg2), record.intValue(RecordKey::IntArg3),
                                         record.textValue(RecordKey::Arg2), record.hasFlag(RecordKey::IntArg1, 1));
  return [trim](std::string& cell) { trim->apply(cell); };
}

CellEdit replaceEdit(const OperationRecord& record) {
  auto replace = std::make_shared<TextReplace>(record.intValue(RecordKey::IntArg2), record.textValue(RecordKey::Arg2),
                                               record.textValue(RecordKey::Arg3),
                                               record.hasFlag(RecordKey::IntArg1, 1));
  return [replace](std::string& cell) { replace->apply(cell); };
}

std::int64_t saturatedAdd(std::int64_t a, std::int64_t b) {
  std::int64_t sum = 0;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
}

CellEdit fillEdit(const OperationRecord& record) {
  const std::int64_t type = record.intValue(RecordKey::IntArg1);
  const std::string text = record.textValue(RecordKey::Arg1);
  if (type == 0) return [text](std::string& cell) { cell = text; };
  if (type != 1) return nullptr;
  // "start,step": the start has no digits -> 0; no second piece -> a step of 1.
  const std::size_t comma = text.find(',');
  const std::string_view whole = text;
  auto counter = std::make_shared<std::int64_t>(integerValueOfText(whole.substr(0, comma)).value_or(0));
  std::int64_t step = 1;
  if (comma != std::string::npos) {
    const std::string_view second = whole.substr(comma + 1);
    step = integerValueOfText(second.substr(0, second.find(','))).value_or(0);
  }
  return [counter, step](std::string& cell) {
    cell = std::to_string(*counter);
    *counter = saturatedAdd(*counter, step);
  };
}

}  // namespace

bool applyCellContentOperation(const OperationRecord& record, GridOperationContext& context) {
  CellEdit edit;
  RecordKey cellsKey = RecordKey::Arg1;
  switch (record.code()) {
    case op::TrimCells:
      edit = trimEdit(record);
      break;
    case op::ReplaceCells:
      edit = replaceEdit(record);
      break;
    case op::FillCells:
      edit = fillEdit(record);
      cellsKey = RecordKey::Arg2;
      break;
    default:
      return false;
  }
  if (edit) editSelectedCells(context.grid, TwoDimensionalMutableIndexSet(record.textValue(cellsKey)), edit);
  return true;
}

}  // namespace quarlo
