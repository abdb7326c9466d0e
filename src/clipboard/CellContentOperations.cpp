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

#include "clipboard/GridDefaults.h"
#include "clipboard/GridOperations.h"
#include "model/OperationArguments.h"
#include "model/OperationCode.h"
#include "model/OperationFlags.h"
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

bool isCaseSensitive(const ColumnEditArguments& a) {
  return flag::isSet(a.flags.value_or(gridDefaults::flags), flag::CaseSensitive);
}

// Trimming and replacing a cell is trimming and replacing a field of a file pipeline: the
// same edits, prepared once per operation, applied to every selected cell.
CellEdit trimEdit(const ColumnEditArguments& a) {
  auto trim = std::make_shared<TextTrim>(a.type.value_or(gridDefaults::editType),
                                         a.fromWhereOrFormat.value_or(gridDefaults::trimFromWhere), orEmpty(a.text),
                                         isCaseSensitive(a));
  return [trim](std::string& cell) { trim->apply(cell); };
}

CellEdit replaceEdit(const ColumnEditArguments& a) {
  auto replace = std::make_shared<TextReplace>(a.type.value_or(gridDefaults::editType), orEmpty(a.text),
                                               orEmpty(a.replacement), isCaseSensitive(a));
  return [replace](std::string& cell) { replace->apply(cell); };
}

std::int64_t saturatedAdd(std::int64_t a, std::int64_t b) {
  std::int64_t sum = 0;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
}

CellEdit fillEdit(const FillCellsArguments& a) {
  const std::int64_t type = a.type.value_or(gridDefaults::fillType);
  const std::string text = orEmpty(a.text);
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
  std::string cells;
  switch (record.code()) {
    case op::TrimCells:
    case op::ReplaceCells: {
      const ColumnEditArguments a = ColumnEditArguments::read(record);
      edit = record.code() == op::TrimCells ? trimEdit(a) : replaceEdit(a);
      cells = orEmpty(a.columns);
      break;
    }
    case op::FillCells: {
      const FillCellsArguments a = FillCellsArguments::read(record);
      edit = fillEdit(a);
      cells = orEmpty(a.cells);
      break;
    }
    default:
      return false;
  }
  if (edit) editSelectedCells(context.grid, TwoDimensionalMutableIndexSet(cells), edit);
  return true;
}

}  // namespace quarlo
