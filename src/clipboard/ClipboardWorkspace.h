// ClipboardWorkspace: the state of the clipboard data window and the engine that changes it.
// It holds the clipboard text, the grid, the operation list, the undo copy, the selection and
// the focus; loads the clipboard (Refresh); performs every grid operation through one engine
// that records it, keeps the grid from before and registers its one-level undo; and works
// out the title and the status line. What it shows or asks for goes through the humble views.
//
// Everything runs on the thread that owns the window; nothing here locks.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "clipboard/ClipboardGrid.h"
#include "clipboard/ClipboardViews.h"
#include "clipboard/TwoDimensionalMutableIndexSet.h"
#include "model/OperationRecord.h"

namespace quarlo {

/// The desktop services the workspace reaches through its humble views.
struct ClipboardWindowServices {
  ClipboardPasteboard& pasteboard;
  UndoFacility& undo;
  ClipboardAlerts& alerts;
  StatusLine& status;
  ClipboardWindowView& view;
};

class ClipboardWorkspace {
 public:
  enum class DisplayMode { kHelp, kText, kGrid };

  explicit ClipboardWorkspace(ClipboardWindowServices services) : services_(services) {}

  /// Loads the clipboard text: one row holding one cell with the whole text, a new operation
  /// list, an empty selection and focus, and the undo history cleared (undoing into the grid
  /// of an earlier text would be meaningless). A clipboard without text changes nothing; a
  /// text over the character limit is refused with an alert. The view is refreshed always.
  void refreshDataFromClipboard();

  /// Clears the undo history, then performs `record`: what every command does.
  void performClipboardDataOperation(const OperationRecord& record);
  /// The engine: records `record`, keeps the grid from before, applies the operation,
  /// refreshes the view, reports on the status line and registers the undo entry.
  void performClipboardDataOperationWithUndo(const OperationRecord& record);
  /// Puts back the grid from before the last performed record and registers its redo.
  void undoPerformClipboardDataOperation(const OperationRecord& record);

  /// Empties the selection and sets the focus to none.
  void resetClipboardDataFocusAndSelection();
  /// Empties the status line.
  void clipboardDataWindowClearStatusLabelButtonClicked();

  /// The window title for the current state.
  std::string clipboardDataWindowTitle() const;

  const std::optional<std::string>& clipboardDataString() const { return clipboardDataString_; }
  const Grid& clipboardDataArray() const { return clipboardDataArray_; }
  const std::vector<OperationRecord>& clipboardDataOperationsArray() const { return clipboardDataOperationsArray_; }
  const Grid& oldClipboardDataArray() const { return oldClipboardDataArray_; }
  TwoDimensionalMutableIndexSet& selected2DIndexSet() { return selected2DIndexSet_; }
  const TwoDimensionalMutableIndexSet& selected2DIndexSet() const { return selected2DIndexSet_; }
  std::int64_t focusedRowIndex() const { return focusedRowIndex_; }
  std::int64_t focusedColumnIndex() const { return focusedColumnIndex_; }
  void setFocus(std::int64_t row, std::int64_t column) {
    focusedRowIndex_ = row;
    focusedColumnIndex_ = column;
  }
  DisplayMode displayMode() const { return displayMode_; }
  /// The data columns the grid view shows: the grid width at the last refit.
  std::size_t displayedColumnCount() const { return displayedColumnCount_; }
  const std::string& statusText() const { return statusText_; }
  bool statusIsError() const { return statusIsError_; }
  bool toolbarItemsEnabled() const { return toolbarItemsEnabled_; }
  void setToolbarItemsEnabled(bool enabled);

 private:
  void performSplit(const OperationRecord& record, std::string& error);
  void performJoin(const OperationRecord& record, std::string& error);
  void updateClipboardDataWindowTextColumns(bool grid);
  void resizeClipboardTableViewColumns();
  void updateClipboardDataWindowTitle();
  void updateClipboardDataWindowStatusLabel(std::int64_t code);
  void showStatus(std::string text, bool isError);
  void setClipboardDataString(std::string text);

  ClipboardWindowServices services_;
  std::optional<std::string> clipboardDataString_;           // absent until the first Refresh
  std::size_t clipboardDataStringLength_ = 0;                // its length in UTF-16 code units
  Grid clipboardDataArray_;                                  // the grid
  std::vector<OperationRecord> clipboardDataOperationsArray_;  // performed since the last Refresh
  Grid oldClipboardDataArray_;                               // the grid before the last record
  TwoDimensionalMutableIndexSet selected2DIndexSet_;
  std::int64_t focusedRowIndex_ = -1;
  std::int64_t focusedColumnIndex_ = -1;
  DisplayMode displayMode_ = DisplayMode::kHelp;
  std::size_t displayedColumnCount_ = 0;
  std::string statusText_;
  bool statusIsError_ = false;
  bool toolbarItemsEnabled_ = false;
};

}  // namespace quarlo
