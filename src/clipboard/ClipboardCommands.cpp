// Menu commands of the clipboard data window. The flip checks guard the transposing
// operations, which copy the whole grid, against very tall grids; the message speaks of
// columns because the rows become columns.
#include "clipboard/ClipboardCommands.h"

#include "clipboard/ClipboardDefaults.h"
#include "model/LineNumbers.h"
#include "model/Localized.h"
#include "model/OperationCode.h"

namespace quarlo {
namespace {

// The limit is inclusive: perform() tests with a strict comparison, so a grid of 100 rows is
// flipped and one of 101 is refused.
constexpr std::int64_t kMaxFlipRows = 100;

}  // namespace

// The grid-wide commands depend on the grid having rows, the others on the selection alone.
// Neither the grid's size nor the position of the selection is compared, so Move Line Up stays
// enabled with the first row selected.
bool ClipboardCommands::isEnabled(std::int64_t code, bool windowIsKey) const {
  if (!windowIsKey) return true;
  const TwoDimensionalMutableIndexSet& selection = workspace_.selected2DIndexSet();
  const std::uint64_t rows = selection.infiniteRowIndexSet().count();
  const std::uint64_t columns = selection.infiniteColumnIndexSet().count();
  const bool hasRows = !workspace_.clipboardDataArray().empty();
  switch (code) {
    case op::DeleteColumnFromLeft: case op::DeleteColumnFromRight: case op::DeleteLineFromTop:
    case op::DeleteLineFromBottom: case op::FlipHorizontal: case op::FlipVertical: case op::FlipDiagonal:
    case op::GridJoinLines: case op::GridJoinColumns:
      // Rows without cells count too: a grid of empty rows leaves Flip Horizontal enabled, and
      // perform() then answers with its alert.
      return hasRows;
    case op::DeleteSelectedLines: case op::MoveLineUp: case op::MoveLineDown:
      return rows >= 1;
    case op::DeleteSelectedColumns: case op::MoveColumnLeft: case op::MoveColumnRight:
      return columns >= 1;
    case op::MergeLeft: case op::MergeRight:
      return columns >= 2;
    case op::MergeUp: case op::MergeDown:
      return rows >= 2;
    case op::TrimCells: case op::ReplaceCells: case op::FillCells:
      return !selection.isEmpty();
    // The add commands land here, so they are available on an empty grid as well.
    default:
      return true;
  }
}

// The fill type picks which of two remembered texts is used, so switching types loses neither.
// With FillType 1 and FillSequence "5,2" the record carries IntArg1 = 1 and Arg1 = "5,2"; any
// other type takes FillString.
OperationRecord ClipboardCommands::fillFromDirection(std::int64_t code) const {
  const std::int64_t fillType = defaults_.intValue(clipboard_keys::FillType, 0);
  OperationRecord record(code);
  record.set(RecordKey::IntArg1, fillType);
  record.set(RecordKey::Arg1, defaults_.textValue(fillType == 1 ? clipboard_keys::FillSequence
                                                                 : clipboard_keys::FillString,
                                                  ""));
  return record;
}

// Each case either completes the record and breaks to the shared call at the end, or returns
// early, which leaves the grid and the undo history as they were.
void ClipboardCommands::perform(std::int64_t code) {
  const TwoDimensionalMutableIndexSet& selection = workspace_.selected2DIndexSet();
  const Grid& grid = workspace_.clipboardDataArray();
  OperationRecord record(code);
  switch (code) {
    case op::DeleteColumnFromLeft: case op::DeleteColumnFromRight: case op::DeleteLineFromTop:
    case op::DeleteLineFromBottom:
      // The code alone says which edge to delete, so the record needs no arguments.
      break;
    case op::AddColumnToLeft: case op::AddColumnToRight: case op::AddLineToTop: case op::AddLineToBottom:
      record = fillFromDirection(code);
      break;
    case op::DeleteSelectedLines: case op::MoveLineUp: case op::MoveLineDown:
      // The selection is written into the record as text before the operation runs, so the record
      // does not depend on later selection changes.
      record.set(RecordKey::Arg1, stringPlus1FromIndexSet(selection.infiniteRowIndexSet()));
      break;
    case op::DeleteSelectedColumns: case op::MoveColumnLeft: case op::MoveColumnRight:
      record.set(RecordKey::Arg1, stringPlus1FromIndexSet(selection.infiniteColumnIndexSet()));
      break;
    case op::FlipHorizontal: case op::FlipVertical: case op::FlipDiagonal:
      // This has to precede the width check: an empty grid also has a longest row of 0 and would
      // otherwise raise the "All rows are empty" alert instead of returning silently.
      if (grid.empty()) return;
      if (static_cast<std::int64_t>(grid.size()) > kMaxFlipRows) {
        alerts_.showErrorAlertSheet(localizedFormat("Transform is limited to %ld columns", {kMaxFlipRows}));
        return;
      }
      // Only the number of cells matters: a row holding one empty string has length 1 and passes.
      if (code == op::FlipHorizontal && maxRowLength(grid) == 0) {
        alerts_.showErrorAlertSheet(localized("All rows are empty"));
        return;
      }
      break;
    default:
      // Returning here, not breaking, keeps a bare record from being performed for the join and
      // merge codes, which go through promptFor() and promptConfirmed().
      return;
  }
  workspace_.performClipboardDataOperation(record);
}

// Only describes the prompt; nothing is performed or stored until promptConfirmed() receives the
// result.
std::optional<ClipboardPrompt> ClipboardCommands::promptFor(std::int64_t code) const {
  const TwoDimensionalMutableIndexSet& selection = workspace_.selected2DIndexSet();
  ClipboardPrompt prompt;
  prompt.code = code;
  switch (code) {
    case op::GridJoinLines:
      prompt.defaultsKey = clipboard_keys::JoinRows;
      prompt.prompt = localized("Number of consecutive lines to join:");
      break;
    case op::GridJoinColumns:
      prompt.defaultsKey = clipboard_keys::JoinColumns;
      prompt.prompt = localized("Number of consecutive columns to join:");
      break;
    case op::MergeLeft: case op::MergeRight:
      // All four merges share this key, so the text typed for merging columns is offered again for
      // merging lines.
      prompt.defaultsKey = clipboard_keys::MergeString;
      prompt.prompt = localized("Merge Columns");
      prompt.information = localized("Enter any text to insert between columns:");
      prompt.arg2 = stringPlus1FromIndexSet(selection.infiniteColumnIndexSet());
      break;
    case op::MergeUp: case op::MergeDown:
      prompt.defaultsKey = clipboard_keys::MergeString;
      prompt.prompt = localized("Merge Lines");
      prompt.information = localized("Enter any text to insert between lines:");
      prompt.arg2 = stringPlus1FromIndexSet(selection.infiniteRowIndexSet());
      break;
    default:
      return std::nullopt;
  }
  prompt.initialText = defaults_.textValue(prompt.defaultsKey, "");
  return prompt;
}

bool ClipboardCommands::promptConfirmed(const ClipboardPrompt& prompt, const std::string& text) {
  // Parsed for every prompt but tested only for the joins. Text without a number counts as 0 and
  // is refused like "1"; "2" is the smallest accepted count.
  const std::int64_t count = integerValueOfText(text).value_or(0);
  if (prompt.code == op::GridJoinLines && count < 2) {
    alerts_.showErrorAlert(localized("You must join at least 2 rows"));
    return false;
  }
  if (prompt.code == op::GridJoinColumns && count < 2) {
    alerts_.showErrorAlert(localized("You must join at least 2 columns"));
    return false;
  }
  // Joins never get here with an empty text, since it counts as 0 above; an empty merge text is
  // valid and means no separator.
  if (text.empty()) {
    defaults_.remove(prompt.defaultsKey);
  } else {
    defaults_.setText(prompt.defaultsKey, text);
  }
  // A prompt with code -1 only remembers its text: the default is already updated, but no
  // operation runs.
  if (prompt.code == -1) return false;
  OperationRecord record(prompt.code);
  record.set(RecordKey::Arg1, text);
  // Empty for the joins; for the merges it is the list captured when the command was chosen.
  record.set(RecordKey::Arg2, prompt.arg2);
  workspace_.performClipboardDataOperation(record);
  return true;
}

}  // namespace quarlo
