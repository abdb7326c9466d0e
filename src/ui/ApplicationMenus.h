// The application's one menu bar. Every window carries the same menus over the same actions,
// so a command has one action whose enabled state, shortcut and text are the same wherever
// it is shown, and a shortcut works in whichever window is active. The actions are made
// here, once; the shell and each window connect the ones they serve. An action no window
// serves yet is hidden, so no menu item does nothing.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include <QMenu>
#include <QObject>
#include <QPointer>

class QAction;
class QMainWindow;
class QWidget;

namespace quarlo {

class ApplicationMenus : public QObject {
  Q_OBJECT
 public:
  explicit ApplicationMenus(QObject* parent = nullptr);

  /// Puts the menu bar on `window`; the Grid menu only where `withGridMenu` (the clipboard
  /// data window). Call once per window.
  void installMenuBar(QMainWindow& window, bool withGridMenu);

  /// A menu of the add-operation commands in submenus Characters, Lines and Columns, over the
  /// shared actions (for the main window's Add Operation button).
  QMenu* newAddOperationMenu(QWidget* parent) const;

  /// The action adding the operation of `code` to the pipeline, or null for another code.
  QAction* addOperation(std::int64_t code) const;
  /// The Perform action of the grid operation `code`, or null for another code.
  QAction* performGridOperation(std::int64_t code) const;
  const std::map<std::int64_t, QAction*>& addOperationActions() const { return addOperation_; }
  const std::map<std::int64_t, QAction*>& gridOperationActions() const { return perform_; }

  // File
  QAction* addInputFile = nullptr;
  QAction* removeSelectedInputFiles = nullptr;
  QAction* selectOutputFolder = nullptr;
  QAction* showOutputFolder = nullptr;
  QAction* saveJob = nullptr;
  QAction* previousJobs = nullptr;
  QAction* preferences = nullptr;
  QAction* quit = nullptr;
  // Edit
  QAction* undo = nullptr;
  QAction* redo = nullptr;
  QAction* selectAll = nullptr;
  // Operations
  QAction* deleteOperation = nullptr;
  // Grid
  QAction* refreshNow = nullptr;
  QAction* split = nullptr;
  QAction* join = nullptr;
  QAction* trim = nullptr;
  QAction* replace = nullptr;
  QAction* fill = nullptr;
  // Job
  QAction* run = nullptr;
  QAction* openLastLog = nullptr;
  QAction* clearLog = nullptr;
  // View
  QAction* jobLog = nullptr;
  // Window
  QAction* mainWindow = nullptr;
  QAction* clipboardDataWindow = nullptr;
  QAction* previousJobsWindow = nullptr;
  // Help
  QAction* tutorials = nullptr;
  QAction* support = nullptr;
  QAction* about = nullptr;

 signals:
  /// A menu is about to open: its items' enabled states should be brought up to date.
  void aboutToShowMenu();

 private:
  QAction* newAction(const char* english, const char* objectName);
  void addAddOperationMenus(QMenu& parent) const;
  QMenu* addMenu(QMainWindow& window, const char* english);

  /// Enables the Perform submenus while at least one of their items is enabled: a submenu
  /// that opens on nothing to choose is disabled, as a lone item would be.
  void enablePerformMenus();

  std::map<std::int64_t, QAction*> addOperation_;
  std::map<std::int64_t, QAction*> perform_;
  std::vector<QPointer<QMenu>> performMenus_;  // one in each window's Grid menu; its window owns it
};

}  // namespace quarlo
