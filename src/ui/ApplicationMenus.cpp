// The shared actions and the menu bar each window carries.
#include "ui/ApplicationMenus.h"

#include <algorithm>

#include <QAction>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include "model/Localized.h"
#include "model/OperationCode.h"
#include "ui/DialogWidgets.h"

namespace quarlo {
namespace {

// Creates one shared action for each command, once, in the constructor, then hangs those same
// actions in the menu bars and popup menus built later. Actions for operations are also kept in
// two maps keyed by operation code, which serve both for lookup by code and for filling menus.
// What a command does is not connected here: callers connect to the actions' triggered signals.
// State flows the other way, as a change to a Perform action recomputes whether the Perform
// submenus are enabled.
QString tr8(const char* english) { return qstr(localized(english)); }

// The Add Operation submenus, in the order of the pipeline's stages.
constexpr std::int64_t kCharacterOperations[] = {op::ReplaceCharacter};
// Array order is menu order. The constructor makes its actions from these same three arrays, so a
// code added here gets both its action and its menu item.
constexpr std::int64_t kLineOperations[] = {op::SkipLine, op::TrimLine, op::ReplaceLine, op::JoinLines};
constexpr std::int64_t kColumnOperations[] = {op::SetInitialNumberOfColumns, op::TrimColumn, op::ReplaceColumn,
                                              op::ReformatColumn, op::RearrangeColumns, op::JoinColumns,
                                              op::SetFinalNumberOfColumns};

// The grid operations the Perform menu offers: every structural operation but Edit Cell,
// which the cell's own window performs.
constexpr std::int64_t kFirstPerformedGridOperation = op::DeleteColumnFromLeft;
// Both ends are included, and the constructor steps through the codes one by one, so every value
// between them must be a grid operation with a title.
constexpr std::int64_t kLastPerformedGridOperation = op::GridJoinColumns;

}  // namespace

// Each action is a child of this object and dies with it, so menus and windows may use the
// pointers only while it lives.
ApplicationMenus::ApplicationMenus(QObject* parent) : QObject(parent) {
  addInputFile = newAction("Add Input File...", "addInputFile");
  // Qt maps CTRL to the Command key on macOS, so these sequences need no variant for that
  // platform.
  addInputFile->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
  removeSelectedInputFiles = newAction("Remove Selected Input Files", "removeSelectedInputFiles");
  selectOutputFolder = newAction("Select Output Folder...", "selectOutputFolder");
  showOutputFolder = newAction("Show Output Folder", "showOutputFolder");
  saveJob = newAction("Save Job...", "saveJob");
  saveJob->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  previousJobs = newAction("Previous Jobs...", "previousJobs");
  previousJobs->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O));
  preferences = newAction("Preferences...", "preferences");
  preferences->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Comma));
  // On macOS Qt moves actions with this role, the quit role or the about role into the application
  // menu, whichever menu they were added to.
  preferences->setMenuRole(QAction::PreferencesRole);
  quit = newAction("Quit", "quit");
  quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
  quit->setMenuRole(QAction::QuitRole);

  undo = newAction("Undo", "undo");
  undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
  redo = newAction("Redo", "redo");
  redo->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
  selectAll = newAction("Select All", "selectAll");
  selectAll->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));

  // Files the action under its code and names it after the code, so code 7 would give the object
  // name "addOperation7".
  const auto addOperationAction = [this](std::int64_t code) {
    auto* action = new QAction(qstr(operationTitle(code)), this);
    action->setObjectName(QStringLiteral("addOperation%1").arg(code));
    addOperation_[code] = action;
  };
  for (std::int64_t code : kCharacterOperations) addOperationAction(code);
  for (std::int64_t code : kLineOperations) addOperationAction(code);
  for (std::int64_t code : kColumnOperations) addOperationAction(code);
  deleteOperation = newAction("Delete Operation", "deleteOperation");
  deleteOperation->setShortcut(QKeySequence::Delete);
  // Only while the operations list has the focus (the main window adds the action to it):
  // Delete in a text field or the input files list is theirs.
  deleteOperation->setShortcutContext(Qt::WidgetShortcut);

  refreshNow = newAction("Refresh Now", "refreshNow");
  split = newAction("Split...", "split");
  join = newAction("Join...", "join");
  for (std::int64_t code = kFirstPerformedGridOperation; code <= kLastPerformedGridOperation; ++code) {
    auto* action = new QAction(qstr(operationTitle(code)), this);
    action->setObjectName(QStringLiteral("perform%1").arg(code));
    perform_[code] = action;
    // The changed signal also fires for a new icon or text, so the slot may run without any
    // enabled state having moved; it only recomputes, so that is harmless.
    connect(action, &QAction::changed, this, &ApplicationMenus::enablePerformMenus);
  }
  trim = newAction("Trim...", "trim");
  replace = newAction("Replace...", "replace");
  fill = newAction("Fill...", "fill");

  run = newAction("Run", "run");
  run->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
  openLastLog = newAction("Open Last Log", "openLastLog");
  clearLog = newAction("Clear Log", "clearLog");

  jobLog = newAction("Job Log", "jobLog");
  jobLog->setCheckable(true);
  // Set before anyone can have connected to the action, so the initial check mark runs no handler.
  jobLog->setChecked(true);

  mainWindow = newAction("Quarlo", "mainWindow");
  clipboardDataWindow = newAction("Clipboard Data", "clipboardDataWindow");
  previousJobsWindow = newAction("Previous Jobs", "previousJobsWindow");

  tutorials = newAction("Tutorials", "tutorials");
  support = newAction("Support", "support");
  about = newAction("About Quarlo", "about");
  about->setMenuRole(QAction::AboutRole);
}

// Only the visible text is localized. The object name stays the same in every language, so an
// action can be found by it.
QAction* ApplicationMenus::newAction(const char* english, const char* objectName) {
  auto* action = new QAction(tr8(english), this);
  action->setObjectName(QString::fromLatin1(objectName));
  return action;
}

void ApplicationMenus::enablePerformMenus() {
  // One enabled item is enough to keep the submenus open to the user; with all of them disabled
  // the result is false.
  const bool any = std::any_of(perform_.begin(), perform_.end(), [](const auto& item) { return item.second->isEnabled(); });
  for (const QPointer<QMenu>& menu : performMenus_) {
    // The pointer turns null once a window has destroyed its menu; such entries stay in the list
    // and are skipped. The menu's own action is not one of the Perform actions, so this does not
    // trigger the slot again.
    if (menu) menu->menuAction()->setEnabled(any);
  }
}

// Uses find because operator[] would insert a null action for an unknown code, and is not
// available on a const map.
QAction* ApplicationMenus::addOperation(std::int64_t code) const {
  const auto found = addOperation_.find(code);
  return found == addOperation_.end() ? nullptr : found->second;
}

QAction* ApplicationMenus::performGridOperation(std::int64_t code) const {
  const auto found = perform_.find(code);
  return found == perform_.end() ? nullptr : found->second;
}

void ApplicationMenus::addAddOperationMenus(QMenu& parent) const {
  const auto submenu = [&](const char* english, const auto& codes) {
    QMenu* menu = parent.addMenu(tr8(english));
    // The at() call throws for a code without an action, which cannot happen here because the
    // constructor walked the same arrays.
    for (std::int64_t code : codes) menu->addAction(addOperation_.at(code));
  };
  submenu("Characters", kCharacterOperations);
  submenu("Lines", kLineOperations);
  submenu("Columns", kColumnOperations);
}

// The menu belongs to `parent`; with a null parent the caller must delete it. Deleting it leaves
// the shared actions alive.
QMenu* ApplicationMenus::newAddOperationMenu(QWidget* parent) const {
  auto* menu = new QMenu(parent);
  addAddOperationMenus(*menu);
  return menu;
}

QMenu* ApplicationMenus::addMenu(QMainWindow& window, const char* english) {
  QMenu* menu = window.menuBar()->addMenu(tr8(english));
  // Forwards signal to signal, so listeners can refresh the actions just before the items appear.
  // Submenus are not connected themselves, but their top-level menu opens first.
  connect(menu, &QMenu::aboutToShow, this, &ApplicationMenus::aboutToShowMenu);
  return menu;
}

// A second call for the same window would append every menu again, since menuBar() returns the bar
// that is already there.
void ApplicationMenus::installMenuBar(QMainWindow& window, bool withGridMenu) {
  QMenu* file = addMenu(window, "&File");
  file->addActions({addInputFile, removeSelectedInputFiles, selectOutputFolder, showOutputFolder});
  file->addSeparator();
  file->addActions({saveJob, previousJobs});
  file->addSeparator();
  file->addAction(preferences);
  file->addSeparator();
  file->addAction(quit);

  QMenu* edit = addMenu(window, "&Edit");
  edit->addActions({undo, redo});
  edit->addSeparator();
  edit->addAction(selectAll);

  QMenu* operations = addMenu(window, "&Operations");
  QMenu* add = operations->addMenu(tr8("Add Operation"));
  addAddOperationMenus(*add);
  operations->addAction(deleteOperation);

  if (withGridMenu) {
    QMenu* grid = addMenu(window, "&Grid");
    grid->addActions({refreshNow, split, join});
    QMenu* perform = grid->addMenu(tr8("Perform"));
    // The map iterates by ascending code, which sets the order of the items.
    for (const auto& [code, action] : perform_) perform->addAction(action);
    performMenus_.push_back(perform);
    // A new submenu starts enabled, and the Perform actions may have been disabled earlier without
    // changing again, so its state is computed now.
    enablePerformMenus();
    grid->addActions({trim, replace, fill});
  }

  QMenu* job = addMenu(window, "&Job");
  job->addAction(run);
  job->addSeparator();
  job->addActions({openLastLog, clearLog});

  QMenu* view = addMenu(window, "&View");
  view->addAction(jobLog);

  QMenu* windows = addMenu(window, "&Window");
  windows->addActions({mainWindow, clipboardDataWindow, previousJobsWindow});

  QMenu* help = addMenu(window, "&Help");
  help->addActions({tutorials, support});
  help->addSeparator();
  help->addAction(about);
}

}  // namespace quarlo
