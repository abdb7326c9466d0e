// The clipboard workspace: Refresh, the operation engine with its one-level undo and redo,
// Split and Join (which alone touch the clipboard text), the title and the status line.
#include "clipboard/ClipboardWorkspace.h"

#include <algorithm>
#include <initializer_list>

#include "clipboard/ClipboardLimits.h"
#include "clipboard/ClipboardSplitJoin.h"
#include "clipboard/GridDefaults.h"
#include "clipboard/GridOperations.h"
#include "model/Localized.h"
#include "model/OperationArguments.h"
#include "model/OperationCode.h"
#include "model/OperationFlags.h"
#include "model/TextEscapes.h"
#include "model/Utf8.h"

namespace quarlo {
namespace {

// Drives the window's state by loading the clipboard, performing a record or undoing one.
// Performing copies the grid aside, routes the record to Split, Join or the shared grid routine,
// brings columns, rows, title and status line up to date, and registers an undo entry whose action
// in turn registers the redo. The column count is measured only when the columns are refitted, so
// a refit has to come before the title is set. Split and Join hand their error texts back to the
// engine, which shows them in place of the success message.
bool isOneOf(std::int64_t code, std::initializer_list<std::int64_t> codes) {
  return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// Operations whose effect can change the grid width, so the view's columns are rebuilt.
bool refitsAfterPerform(std::int64_t code) {
  return isOneOf(code, {op::DeleteColumnFromLeft, op::DeleteColumnFromRight, op::AddColumnToLeft,
                        op::AddColumnToRight, op::FlipDiagonal, op::MergeLeft, op::MergeRight, op::GridJoinLines,
                        op::GridJoinColumns});
}

// The selection may have changed since the operation ran, so an undo cannot tell whether infinite
// indexes were selected then; it refits after both deletions regardless.
bool refitsAfterUndo(std::int64_t code) {
  return refitsAfterPerform(code) || code == op::DeleteSelectedLines || code == op::DeleteSelectedColumns;
}

// Zero takes the plural form, like every count other than 1.
std::string countedWord(std::size_t count, std::string_view one, std::string_view many) {
  return localized(count == 1 ? one : many);
}

}  // namespace

void ClipboardWorkspace::refreshDataFromClipboard() {
  if (std::optional<std::string> text = services_.pasteboard.readText()) {
    const std::size_t length = utf8::utf16Length(*text);
    if (length > static_cast<std::size_t>(clipboard_limits::kMaxCharacters)) {
      services_.alerts.showAlertSheet(
          localized("Too many characters"),
          localizedFormat("This app is limited to %ld characters.\n%ld characters were found on the clipboard.",
                          {clipboard_limits::kMaxCharacters, static_cast<std::int64_t>(length)}));
    } else {
      // Copies the text, so it has to run before the text is moved into the member below.
      clipboardDataArray_.assign(1, GridRow{*text});
      setClipboardDataString(std::move(*text));
      clipboardDataOperationsArray_.clear();
      services_.undo.removeAllActions();
      resetClipboardDataFocusAndSelection();
      updateClipboardDataWindowTextColumns(false);
      setToolbarItemsEnabled(false);
      showStatus(localized("Refreshed from clipboard."), false);
    }
  }
  // These steps also run when there was no text or it was refused; the members then still hold the
  // earlier state and the window is redrawn from that.
  resizeClipboardTableViewColumns();
  services_.view.reloadGrid();
  updateClipboardDataWindowTitle();
  services_.view.setText(stringByReplacingControlCharactersFromString(clipboardDataString_.value_or(""), ""));
}

// Clearing first is what keeps the history one level deep. The redo entry calls
// performClipboardDataOperationWithUndo directly and so does not clear anything.
void ClipboardWorkspace::performClipboardDataOperation(const OperationRecord& record) {
  services_.undo.removeAllActions();
  performClipboardDataOperationWithUndo(record);
}

void ClipboardWorkspace::performClipboardDataOperationWithUndo(const OperationRecord& record) {
  clipboardDataOperationsArray_.push_back(record);
  // Has to be taken before the operation, which changes the grid in place; Join even empties it.
  // Undo puts this copy back.
  oldClipboardDataArray_ = clipboardDataArray_;
  const std::int64_t code = record.code();
  // Both flags are read before the operation because it receives the selection and can change it,
  // as applyAddOperation does when it removes the infinite indexes.
  const bool hadInfiniteRows = !selected2DIndexSet_.infiniteRowIndexSet().empty();
  const bool hadInfiniteColumns = !selected2DIndexSet_.infiniteColumnIndexSet().empty();

  std::string error;
  if (code == op::Split) {
    performSplit(record, error);
  } else if (code == op::Join) {
    performJoin(record, error);
  } else {
    GridOperationContext context{clipboardDataArray_, selected2DIndexSet_, {}};
    applyGridOperation(record, context);  // any other code is recorded and leaves the grid alone
    error = std::move(context.error);
  }

  // Split is not part of this test: performSplit refits by itself, and only when it has replaced
  // the grid.
  if (refitsAfterPerform(code) || (code == op::DeleteSelectedLines && hadInfiniteRows) ||
      (code == op::DeleteSelectedColumns && hadInfiniteColumns)) {
    resizeClipboardTableViewColumns();
  }
  services_.view.reloadGrid();
  updateClipboardDataWindowTitle();
  if (error.empty()) {
    updateClipboardDataWindowStatusLabel(code);
  } else {
    showStatus(std::move(error), true);
  }
  // The entry holds its own copy of the record but only a pointer to the workspace, so the
  // workspace must outlive it. During a redo this same call supplies the new undo entry.
  services_.undo.registerUndo(operationTitle(code), [this, record] { undoPerformClipboardDataOperation(record); });
}

void ClipboardWorkspace::undoPerformClipboardDataOperation(const OperationRecord& record) {
  // The grid from after the operation is not kept; redo gets it back by performing the record
  // again on the restored grid.
  clipboardDataArray_ = oldClipboardDataArray_;
  services_.view.reloadGrid();
  updateClipboardDataWindowStatusLabel(op::UndoLast);
  const std::int64_t code = record.code();
  if (refitsAfterUndo(code)) {
    resizeClipboardTableViewColumns();
  } else if (code == op::Join) {
    // No refit is needed here: performJoin empties the grid without touching the column count,
    // which still has its value from before the Join. Only the display has to switch back.
    updateClipboardDataWindowTextColumns(true);
  } else if (code == op::Split) {
    updateClipboardDataWindowTextColumns(false);
  }
  updateClipboardDataWindowTitle();
  services_.undo.registerUndo(operationTitle(code), [this, record] { performClipboardDataOperationWithUndo(record); });
}

void ClipboardWorkspace::performSplit(const OperationRecord& record, std::string& error) {
  // The text is absent until a Refresh or a Join has stored one, and the dereference below needs
  // it.
  if (!clipboardDataString_) return;
  // The window leaves a separator empty for a split it does not make, so the flags of lines
  // and columns are not read here.
  const InitialArguments a = InitialArguments::read(record);
  // Works from the stored text, not from the grid, so cell changes made since the last Refresh or
  // Join do not enter the result.
  SplitResult split = splitClipboardText(*clipboardDataString_, orEmpty(a.lineSeparator), orEmpty(a.columnSeparator),
                                         flag::isSet(a.flags.value_or(gridDefaults::flags), flag::RemoveQuotes));
  switch (split.status) {
    case SplitResult::Status::kTooManyLines:
      error = localized("Too many lines");
      services_.alerts.showAlertSheet(
          error, localizedFormat("This app is limited to %ld lines.\n%ld lines were found on the clipboard.",
                                 {clipboard_limits::kMaxLines, split.count}));
      return;  // the grid stays as it was
    case SplitResult::Status::kTooManyColumns:
      error = localized("Too many columns");
      services_.alerts.showAlertSheet(
          error, localizedFormat(
                     "This app is limited to %ld columns.\n%ld columns were found on the clipboard on line %ld.",
                     {clipboard_limits::kMaxColumns, split.count, split.line}));
      break;  // the lines before the refused one stay
    case SplitResult::Status::kSplit:
      break;
  }
  clipboardDataArray_ = std::move(split.rows);
  // Must follow the assignment, because the width is measured on the new grid.
  resizeClipboardTableViewColumns();
  updateClipboardDataWindowTextColumns(true);
}

void ClipboardWorkspace::performJoin(const OperationRecord& record, std::string& error) {
  const FinalArguments a = FinalArguments::read(record);
  std::string joined = joinClipboardGrid(clipboardDataArray_, orEmpty(a.lineSeparator), orEmpty(a.columnSeparator),
                                         flag::isSet(a.flags.value_or(gridDefaults::flags), flag::AddQuotes));
  services_.view.setText(stringByReplacingControlCharactersFromString(joined, ""));
  updateClipboardDataWindowTextColumns(false);
  const bool written = services_.pasteboard.writeText(joined);
  // Moves the text away, so the view and the clipboard had to receive it first. It is stored even
  // when the write was refused, and is what a later Split cuts.
  setClipboardDataString(std::move(joined));
  if (!written) {
    error = localized("Could not write to pasteboard");
    services_.alerts.showErrorAlertSheet(error);
  }
  // Emptied only once the cells have been joined, and after a refused write too; the engine's copy
  // still lets undo bring them back.
  clipboardDataArray_.clear();
}

void ClipboardWorkspace::resetClipboardDataFocusAndSelection() {
  selected2DIndexSet_.removeAllIndexes();
  // -1 stands for no focus: grid indexes start at 0, and CellDetailsForm::fill gives an empty text
  // for a negative one.
  focusedRowIndex_ = -1;
  focusedColumnIndex_ = -1;
}

void ClipboardWorkspace::clipboardDataWindowClearStatusLabelButtonClicked() { showStatus({}, false); }

// With 3 rows, 2 columns at the last refit and a stored text of 10 characters, the untranslated
// title is "Clipboard Data - 3 lines, 2 columns, 10 characters total". The character count belongs
// to the clipboard text, so it changes with a Refresh or a Join and not with cell edits.
std::string ClipboardWorkspace::clipboardDataWindowTitle() const {
  if (clipboardDataArray_.empty()) return localized("Clipboard Data");
  const std::size_t rows = clipboardDataArray_.size();
  return localizedFormat("Clipboard Data - %ld %@, %ld %@ (%ld %@)",
                         {static_cast<std::int64_t>(rows), countedWord(rows, "line", "lines"),
                          static_cast<std::int64_t>(displayedColumnCount_),
                          countedWord(displayedColumnCount_, "column", "columns"),
                          static_cast<std::int64_t>(clipboardDataStringLength_),
                          countedWord(clipboardDataStringLength_, "character total", "characters total")});
}

void ClipboardWorkspace::setToolbarItemsEnabled(bool enabled) {
  // Remembered here because the view interface has no way to ask for it.
  toolbarItemsEnabled_ = enabled;
  services_.view.setToolbarItemsEnabled(enabled);
}

void ClipboardWorkspace::updateClipboardDataWindowTextColumns(bool grid) {
  displayMode_ = grid ? DisplayMode::kGrid : DisplayMode::kText;
  services_.view.showGrid(grid);
}

void ClipboardWorkspace::resizeClipboardTableViewColumns() {
  // The only place that sets the count, so the title and the view's columns share one measurement.
  // Rows of 2, 5 and 3 cells give 5.
  displayedColumnCount_ = maxRowLength(clipboardDataArray_);
  services_.view.refitColumns(displayedColumnCount_);
}

void ClipboardWorkspace::updateClipboardDataWindowTitle() { services_.view.setTitle(clipboardDataWindowTitle()); }

void ClipboardWorkspace::updateClipboardDataWindowStatusLabel(std::int64_t code) {
  showStatus(localizedFormat("%@ operation performed.", {operationTitle(code)}), false);
}

void ClipboardWorkspace::showStatus(std::string text, bool isError) {
  statusText_ = std::move(text);
  statusIsError_ = isError;
  // Passes the member, since the parameter has already been moved from.
  services_.status.showStatus(statusText_, isError);
}

void ClipboardWorkspace::setClipboardDataString(std::string text) {
  // Measured before the move below. The unit is not the byte: "é" takes two bytes in UTF-8 but
  // counts 1, and a character beyond the basic plane takes four and counts 2.
  clipboardDataStringLength_ = utf8::utf16Length(text);
  clipboardDataString_ = std::move(text);
}

}  // namespace quarlo
