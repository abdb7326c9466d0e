// Opening the clipboard data window, its Split and Join sheets, and its Undo and Redo items.
#include "clipboard/ClipboardDataController.h"

#include "clipboard/ClipboardDefaults.h"
#include "model/Localized.h"

namespace quarlo {

// The relay stands in for the pasteboard and the views, so the workspace can be built while view_
// and pasteboard_ are still null. relay_ and undo_ must stay declared before workspace_, and
// workspace_ before commands_, because members are constructed in declaration order.
ClipboardDataController::ClipboardDataController(UserDefaults& defaults)
    : defaults_(defaults),
      workspace_(ClipboardWindowServices{relay_, undo_, relay_, relay_, relay_}),
      commands_(workspace_, defaults, relay_) {}

void ClipboardDataController::setView(ClipboardDataWindowView& view, ClipboardPasteboard& pasteboard) {
  view_ = &view;
  pasteboard_ = &pasteboard;
}

// The help panel overrides the workspace's own mode, which is left unchanged beneath it. The flag
// drops when the workspace calls showGrid() through the relay.
ClipboardWorkspace::DisplayMode ClipboardDataController::displayMode() const {
  return helpPanelShown_ ? ClipboardWorkspace::DisplayMode::kHelp : workspace_.displayMode();
}

void ClipboardDataController::showHelpPanel() {
  helpPanelShown_ = true;
  view_->showHelpPanel();
}

// A window already on screen keeps its contents and status line and is only raised.
void ClipboardDataController::clipboardDataWindowMenuItemClicked() {
  if (!view_->isOnScreen()) {
    showHelpPanel();
    workspace_.clipboardDataWindowClearStatusLabelButtonClicked();
  }
  view_->bringToFront();
}

void ClipboardDataController::prepareToReopen() {
  workspace_.refreshDataFromClipboard();
  // A clipboard without text leaves nothing to show in place of the help.
  if (workspace_.displayMode() == ClipboardWorkspace::DisplayMode::kHelp) showHelpPanel();
}

void ClipboardDataController::clipboardDataWindowRefreshNowButtonPressed() { workspace_.refreshDataFromClipboard(); }

void ClipboardDataController::clipboardDataWindowSplitButtonPressed() {
  // The form must be filled first, because the sheet opens with its current contents.
  splitForm_.fill(lastDictionaryFromDefaults(defaults_, clipboard_keys::ClipboardDataSplitKey));
  view_->openSheet(ClipboardSheet::Split);
}

// The record is taken from the form once, so what is performed and what is remembered are the
// same, whatever the outcome of the operation.
void ClipboardDataController::clipboardDataSplitWindowDoneButtonPressed() {
  const OperationRecord record = splitForm_.record();
  workspace_.performClipboardDataOperation(record);
  storeLastDictionaryToDefaults(defaults_, record, clipboard_keys::ClipboardDataSplitKey);
  view_->closeSheet(ClipboardSheet::Split);
  workspace_.setToolbarItemsEnabled(true);
}

// Nothing is stored, so the next opening refills the form from the last confirmed record.
void ClipboardDataController::clipboardDataSplitWindowCancelButtonPressed() { view_->closeSheet(ClipboardSheet::Split); }

void ClipboardDataController::clipboardDataWindowJoinButtonPressed() {
  joinForm_.fill(lastDictionaryFromDefaults(defaults_, clipboard_keys::ClipboardDataJoinKey));
  view_->openSheet(ClipboardSheet::Join);
}

void ClipboardDataController::clipboardDataJoinWindowDoneButtonPressed() {
  const OperationRecord record = joinForm_.record();
  workspace_.performClipboardDataOperation(record);
  // Saved under its own key in the shared dictionary, so the remembered Split record survives.
  storeLastDictionaryToDefaults(defaults_, record, clipboard_keys::ClipboardDataJoinKey);
  view_->closeSheet(ClipboardSheet::Join);
}

void ClipboardDataController::clipboardDataJoinWindowCancelButtonPressed() { view_->closeSheet(ClipboardSheet::Join); }

// The name is requested only when an entry exists. The title ignores whether the window is key, so
// a disabled item can still name its operation.
std::string ClipboardDataController::undoMenuItemTitle() const {
  return undo_.canUndo() ? localizedFormat("Undo %@", {undo_.undoActionName()}) : localized("Undo");
}

std::string ClipboardDataController::redoMenuItemTitle() const {
  return undo_.canRedo() ? localizedFormat("Redo %@", {undo_.redoActionName()}) : localized("Redo");
}

}  // namespace quarlo
