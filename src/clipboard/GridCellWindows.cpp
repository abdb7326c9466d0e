// Opening, confirming and cancelling the cell windows of the clipboard data window. The
// sheet is closed before the record is performed, so an alert the operation raises is not
// shown under a sheet that is about to go.
#include "clipboard/GridCellWindows.h"

#include <utility>

#include "clipboard/ClipboardDefaults.h"

namespace quarlo {

using clipboard_keys::ClipboardDataFillKey;
using clipboard_keys::ClipboardDataReplaceKey;
using clipboard_keys::ClipboardDataTrimKey;

// The form is refilled on each opening, so edits left behind by a cancelled sheet do not return.
// It must be filled before the sheet is shown, because the view sets its controls from it.
void GridCellWindows::clipboardDataWindowTrimButtonPressed() {
  trim.fill(lastDictionaryFromDefaults(defaults_, ClipboardDataTrimKey));
  view_.showSheet(GridCellWindow::kTrim);
}

// The record takes the selection as it stands at Done, not as it was when the sheet opened.
void GridCellWindows::clipboardDataTrimWindowDoneButtonPressed() {
  performAndRemember(GridCellWindow::kTrim, trim.record(workspace_.selected2DIndexSet()), ClipboardDataTrimKey);
}

void GridCellWindows::clipboardDataWindowReplaceButtonPressed() {
  replace.fill(lastDictionaryFromDefaults(defaults_, ClipboardDataReplaceKey));
  view_.showSheet(GridCellWindow::kReplace);
}

void GridCellWindows::clipboardDataReplaceWindowDoneButtonPressed() {
  performAndRemember(GridCellWindow::kReplace, replace.record(workspace_.selected2DIndexSet()),
                     ClipboardDataReplaceKey);
}

void GridCellWindows::clipboardDataWindowFillButtonPressed() {
  fill.fill(lastDictionaryFromDefaults(defaults_, ClipboardDataFillKey));
  view_.showSheet(GridCellWindow::kFill);
}

void GridCellWindows::clipboardDataFillWindowDoneButtonPressed() {
  performAndRemember(GridCellWindow::kFill, fill.record(workspace_.selected2DIndexSet()), ClipboardDataFillKey);
}

// The record is already built when the sheet closes, so nothing the view does to the form while
// closing can alter it. No result is checked before storing: the arguments are remembered even
// when the operation raises an alert.
void GridCellWindows::performAndRemember(GridCellWindow window, const OperationRecord& record, const char* key) {
  view_.closeSheet(window);
  workspace_.performClipboardDataOperation(record);
  storeLastDictionaryToDefaults(defaults_, record, key);
}

void GridCellWindows::showCellDetailsWindow() {
  cellDetails.fill(workspace_.clipboardDataArray(), workspace_.focusedRowIndex(), workspace_.focusedColumnIndex());
  view_.showSheet(GridCellWindow::kCellDetails);
}

void GridCellWindows::cellDetailsWindowDoneButtonClicked() {
  view_.closeSheet(GridCellWindow::kCellDetails);
  // The focus is read again here, so it must not move while the sheet is open, or the text would
  // go to another cell than the one shown. Nothing is remembered, as the next opening fills from
  // the grid.
  workspace_.performClipboardDataOperation(
      cellDetails.record(workspace_.focusedRowIndex(), workspace_.focusedColumnIndex()));
}

void GridCellWindows::promptAndStoreDefaultsKey(const ClipboardPrompt& prompt) {
  // Set before showing, since the view reads the sheet's contents through prompt().
  prompt_ = prompt;
  view_.showSheet(GridCellWindow::kPrompt);
}

void GridCellWindows::promptOKButtonPressed(const std::string& text) {
  if (!prompt_) return;
  // The prompt is taken out before the sheet closes and the command runs, so a second OK arriving
  // meanwhile stops at the check above, and a prompt opened by the command is not wiped
  // afterwards.
  const ClipboardPrompt prompt = *std::exchange(prompt_, std::nullopt);
  view_.closeSheet(GridCellWindow::kPrompt);
  commands_.promptConfirmed(prompt, text);
}

void GridCellWindows::promptCancelButtonPressed() {
  prompt_.reset();
  view_.closeSheet(GridCellWindow::kPrompt);
}

}  // namespace quarlo
