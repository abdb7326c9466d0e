// The "Clipboard Data" window: a toolbar (Refresh Now, Split..., Perform, Trim..., Replace...,
// Fill..., Join...), then the help panel, the raw text view or the grid, and the status line
// with its clear button. It is the clipboard data controller's humble view: it draws what the
// controller and its workspace tell it and forwards every command to them. Its toolbar and
// the Grid menu are the same shared actions, so the two always agree.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include <QMainWindow>

#include "clipboard/ClipboardDataController.h"
#include "editor/AppDelegate.h"
#include "ui/ApplicationMenus.h"
#include "ui/GridCellSheets.h"
#include "ui/GridViewInput.h"
#include "ui/QtClipboardPasteboard.h"

class QLabel;
class QStackedWidget;
class QToolBar;
class QToolButton;

namespace quarlo {

class ClipboardGridView;
class ClipboardJoinDialog;
class ClipboardSplitDialog;
class ClipboardTextView;

class ClipboardDataWindow : public QMainWindow, public ClipboardDataWindowView {
  Q_OBJECT
 public:
  /// Connects itself to `controller` as its view, over the system clipboard.
  ClipboardDataWindow(ClipboardDataController& controller, ApplicationMenus& menus, QWidget* parent = nullptr);
  ~ClipboardDataWindow() override;

  /// Connects the shared actions this window serves: Window > Clipboard Data, Edit > Undo and
  /// Redo, and the Grid menu's commands.
  void connectMenuCommands();
  /// Enables and names the actions it serves for `keyWindow`: the grid commands by their
  /// rules while this window is key (all of them otherwise), the Perform and Join items
  /// while a Split has been confirmed since the last Refresh, Undo and Redo only while this
  /// window is key.
  void validateMenuItems(KeyWindow keyWindow);

  // ClipboardDataWindowView
  bool isOnScreen() const override;
  void showHelpPanel() override;
  void bringToFront() override;
  void openSheet(ClipboardSheet sheet) override;
  void closeSheet(ClipboardSheet sheet) override;
  void showAlertSheet(std::string_view message, std::string_view information) override;
  void showErrorAlertSheet(std::string_view message) override;
  void showErrorAlert(std::string_view message) override;
  void showStatus(std::string_view text, bool isError) override;
  void showGrid(bool grid) override;
  void refitColumns(std::size_t columnCount) override;
  void reloadGrid() override;
  void setTitle(std::string_view title) override;
  void setText(std::string_view text) override;
  void setToolbarItemsEnabled(bool enabled) override;

  // The widgets, for the GUI tests.
  QToolBar* toolbar = nullptr;
  QToolButton* performToolbarButton = nullptr;
  QStackedWidget* display = nullptr;
  QLabel* helpBox = nullptr;
  ClipboardTextView* textView = nullptr;
  ClipboardGridView* tableView = nullptr;
  QLabel* statusLabel = nullptr;
  QToolButton* clearStatusLabelButton = nullptr;
  ClipboardSplitDialog* splitDialog = nullptr;
  ClipboardJoinDialog* joinDialog = nullptr;
  std::unique_ptr<GridCellSheets> cellSheets;
  GridViewInput* gridInput = nullptr;

 signals:
  /// The workspace changed in a way that can enable or disable commands.
  void commandStatesChanged();

 private:
  void buildToolbar();
  void buildDisplay();
  void buildStatusLine();
  void buildSheets();
  /// Grid > Perform > the operation of `code`, asking first for the text of those that need one.
  void performMenuItemClicked(std::int64_t code);
  void askInPrompt(const ClipboardPrompt& prompt);
  /// Runs a command, under a busy cursor when the grid or text is big enough to take a
  /// noticeable time, and brings the commands' states up to date after it.
  template <typename Command>
  void runCommand(Command command);

  ClipboardDataController& controller_;
  ApplicationMenus& menus_;
  QtClipboardPasteboard pasteboard_;
};

}  // namespace quarlo
