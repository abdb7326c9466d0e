// The "humble views" of the clipboard data window: the few things the workspace asks of the
// desktop (the system clipboard, the window's undo facility, alerts, the status line and the
// window's display). The Qt window implements them; tests and quarlo-cli fake them, so every
// rule of the workspace runs without a display.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace quarlo {

/// The general clipboard, plain text only.
class ClipboardPasteboard {
 public:
  virtual ~ClipboardPasteboard() = default;
  /// The first plain-text object on the clipboard, or nullopt when there is none.
  virtual std::optional<std::string> readText() = 0;
  /// Clears the clipboard and writes `text` as one plain-text object; false when refused.
  virtual bool writeText(std::string_view text) = 0;
};

/// The window's undo facility. An entry registered while an undo entry runs becomes the redo
/// entry; one registered while a redo entry runs, or outside both, becomes the undo entry.
class UndoFacility {
 public:
  virtual ~UndoFacility() = default;
  virtual void registerUndo(std::string actionName, std::function<void()> action) = 0;
  /// Forgets every undo and redo entry.
  virtual void removeAllActions() = 0;
};

/// Alerts of the clipboard data window.
class ClipboardAlerts {
 public:
  virtual ~ClipboardAlerts() = default;
  /// An alert sheet on the window with a message and its informative text.
  virtual void showAlertSheet(std::string_view message, std::string_view information) = 0;
  /// An error alert sheet on the window, titled "Error".
  virtual void showErrorAlertSheet(std::string_view message) = 0;
  /// An application-modal error alert, titled "Error".
  virtual void showErrorAlert(std::string_view message) = 0;
};

/// The window's status line and its clear button.
class StatusLine {
 public:
  virtual ~StatusLine() = default;
  /// Shows `text` (red when `isError`, else the normal secondary colour) with the clear
  /// button; an empty text empties the line and hides the button.
  virtual void showStatus(std::string_view text, bool isError) = 0;
};

/// What the window shows of the workspace.
class ClipboardWindowView {
 public:
  virtual ~ClipboardWindowView() = default;
  /// True shows the grid and hides the raw text view; false the reverse.
  virtual void showGrid(bool grid) = 0;
  /// Rebuilds the data columns: `columnCount` of them, the grid width.
  virtual void refitColumns(std::size_t columnCount) = 0;
  /// Redraws the rows from the workspace's grid.
  virtual void reloadGrid() = 0;
  virtual void setTitle(std::string_view title) = 0;
  /// The raw text view's content (control characters already shown as pictures).
  virtual void setText(std::string_view text) = 0;
  /// The Perform and Join toolbar items.
  virtual void setToolbarItemsEnabled(bool enabled) = 0;
};

}  // namespace quarlo
