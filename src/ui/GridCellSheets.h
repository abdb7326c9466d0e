// The cell sheets of the clipboard data window made once, over the controller that decides
// what they do (GridCellWindows, which this object owns): each opens window-modal on the
// clipboard data window when the controller asks, and its Done, OK and Cancel buttons go
// back to the controller. The window wires its toolbar and menu items to windows():
// clipboardDataWindowTrimButtonPressed() and so on, and the merge and join commands to
// windows().promptAndStoreDefaultsKey(*commands.promptFor(code)).
#pragma once

#include <functional>

#include <QPointer>

#include "clipboard/GridCellWindows.h"
#include "ui/GridCellDialogs.h"

class QWidget;

namespace quarlo {

class GridCellSheets : public GridCellSheetsView {
 public:
  /// The sheets are children of `window`, the clipboard data window.
  GridCellSheets(ClipboardWorkspace& workspace, ClipboardCommands& commands, UserDefaults& defaults, QWidget* window);
  ~GridCellSheets() override;
  GridCellSheets(const GridCellSheets&) = delete;
  GridCellSheets& operator=(const GridCellSheets&) = delete;

  GridCellWindows& windows() { return windows_; }

  /// Runs each Done and OK of the sheets through `runner`, so the window can show a busy
  /// cursor over a long operation and bring its commands up to date afterwards. Without one
  /// they run as they are.
  using CommandRunner = std::function<void(const std::function<void()>& command)>;
  void setCommandRunner(CommandRunner runner) { runner_ = std::move(runner); }

  void showSheet(GridCellWindow window) override;
  void closeSheet(GridCellWindow window) override;

  TrimCellsDialog* trimDialog() const { return trim_; }
  ReplaceCellsDialog* replaceDialog() const { return replace_; }
  FillCellsDialog* fillDialog() const { return fill_; }
  CellDetailsDialog* cellDetailsDialog() const { return cellDetails_; }
  ClipboardPromptDialog* promptDialog() const { return prompt_; }
  QDialog* dialog(GridCellWindow window) const;

 private:
  void run(const std::function<void()>& command) const;

  GridCellWindows windows_;
  CommandRunner runner_;
  QPointer<TrimCellsDialog> trim_;
  QPointer<ReplaceCellsDialog> replace_;
  QPointer<FillCellsDialog> fill_;
  QPointer<CellDetailsDialog> cellDetails_;
  QPointer<ClipboardPromptDialog> prompt_;
};

}  // namespace quarlo
