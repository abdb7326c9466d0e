// The shell: windows, shared actions, key window, launch and termination.
#include "ui/DesktopShell.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDockWidget>
#include <QEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

#include "editor/MainWindowDefaults.h"
#include "editor/WindowSession.h"
#include "model/Localized.h"
#include "ui/ClipboardDataWindow.h"
#include "ui/DialogWidgets.h"
#include "ui/MainWindow.h"
#include "ui/PreferencesWindow.h"
#include "ui/PreviousJobsWindow.h"

namespace quarlo {
namespace {

// The top-level window a widget belongs to, a sheet's being the window it is shown on.
const QWidget* ownerWindow(const QWidget* widget) {
  // A sheet is a window of its own with a parent, so each step goes to the window holding that
  // parent, and a sheet on a sheet takes two steps. Null comes back as null, and a window without
  // a parent as itself.
  while (widget != nullptr && widget->isWindow() && widget->parentWidget() != nullptr) {
    widget = widget->parentWidget()->window();
  }
  return widget;
}

}  // namespace

// Members are built in the order the class declares them: the menus first, because windows take
// them, then the main window, which the controller needs, then the windows that need the
// controller. The main window therefore gets its controller only in the body, through
// setController. Reordering the declarations would hand out references to objects not yet built.
DesktopShell::DesktopShell(UserDefaults& defaults, MainThreadDispatcher& dispatcher,
                           std::function<std::filesystem::path()> documentsFolder)
    : defaults_(defaults),
      mainWindow_(std::make_unique<MainWindow>(defaults, menus_)),
      controller_(std::make_unique<AppDelegate>(*mainWindow_, defaults, dispatcher, std::move(documentsFolder))),
      preferencesWindow_(std::make_unique<PreferencesWindow>(controller_->preferences())),
      previousJobsWindow_(std::make_unique<PreviousJobsWindow>(*controller_, [this](SaveJobSheetParent parent) {
        // The Save Job sheet goes on the window it was asked from.
        const KeyWindow kind = parent == SaveJobSheetParent::MainWindow ? KeyWindow::Main : KeyWindow::ClipboardData;
        // windows_ is declared after this window and filled in the constructor body, so the
        // callback must not run while the members are still being built.
        for (const ShellWindow& shown : windows_)
          if (shown.kind == kind) return static_cast<QWidget*>(shown.window);
        return static_cast<QWidget*>(mainWindow_.get());
      })),
      clipboardDataWindow_(std::make_unique<ClipboardDataWindow>(controller_->clipboardData(), menus_)) {
  mainWindow_->setController(*controller_);
  // The main window has to be registered first, because shellWindow falls back on the front entry
  // for a kind it does not find.
  addWindow(*mainWindow_, KeyWindow::Main, false);
  addWindow(*preferencesWindow_, KeyWindow::Preferences, false);
  addWindow(*previousJobsWindow_, KeyWindow::PreviousJobs, false);
  addWindow(*clipboardDataWindow_, KeyWindow::ClipboardData, true,
            [this] { controller_->clipboardData().prepareToReopen(); });
  clipboardDataWindow_->connectMenuCommands();
  connectMainWindowCommands();
  connectApplicationCommands();
  preferencesWindow_->connectMenuCommands(menus_);
  previousJobsWindow_->connectMenuCommands(menus_, [this] { return keyWindow(); });
  connect(&menus_, &ApplicationMenus::aboutToShowMenu, this, &DesktopShell::validateMenuItems);
  connect(mainWindow_.get(), &MainWindow::commandStatesChanged, this, &DesktopShell::validateMenuItems);
  connect(clipboardDataWindow_.get(), &ClipboardDataWindow::commandStatesChanged, this, &DesktopShell::validateMenuItems);
  // Sets the first state of the actions directly, without waiting for a menu to open or a window
  // to change.
  validateMenuItems();
}

DesktopShell::~DesktopShell() {
  // Destroying a window that is still shown sends it a Hide event. With the filter in place that
  // would reach validateMenuItems after the controller or other windows are gone.
  for (const ShellWindow& shown : windows_) shown.window->removeEventFilter(this);
}

void DesktopShell::addWindow(QMainWindow& window, KeyWindow kind, bool withGridMenu,
                             std::function<void()> prepareToReopen) {
  menus_.installMenuBar(window, withGridMenu);
  window.installEventFilter(this);
  windows_.push_back({&window, kind, std::move(prepareToReopen)});
}

void DesktopShell::connectMainWindowCommands() {
  // These are references to objects reached through the controller, so the lambdas that capture
  // them by reference refer to those objects and not to locals of this function. They hold for as
  // long as the controller does.
  JobEditor& editor = controller_->jobEditor();
  RunControl& run = controller_->runControl();
  connect(menus_.addInputFile, &QAction::triggered, this, [&editor] { editor.addInputFileMenuItemClicked(); });
  connect(menus_.removeSelectedInputFiles, &QAction::triggered, this,
          [&editor] { editor.removeSelectedInputFilesMenuItemClicked(); });
  connect(menus_.selectOutputFolder, &QAction::triggered, this, [&run] { run.selectOutputFolderMenuItemClicked(); });
  connect(menus_.showOutputFolder, &QAction::triggered, this, [&run] { run.showOutputFolderMenuItemClicked(); });
  for (const auto& [code, action] : menus_.addOperationActions()) {
    // The code is copied into each lambda, since the loop's binding is gone by the time an action
    // is triggered.
    connect(action, &QAction::triggered, this, [&editor, code = code] { editor.addOperationMenuItemClicked(code); });
  }
  connect(menus_.deleteOperation, &QAction::triggered, this, [this, &editor] {
    // The button's state is checked again at the click, because the action's own state is a copy
    // made at the last validation and may be older.
    if (mainWindow_->deleteOperationButton->isEnabled()) editor.deleteOperationButtonClicked();
  });
  connect(menus_.run, &QAction::triggered, this, [this, &run] {
    run.runButtonPressed();
    // Refreshes the Run or Stop title at once after the press.
    validateMenuItems();
  });
  connect(menus_.openLastLog, &QAction::triggered, this, [&run] { run.openLastLogFileMenuItemClicked(); });
  connect(menus_.clearLog, &QAction::triggered, this, [&run] { run.clearLogMenuItemClicked(); });
  QDockWidget* logPanel = mainWindow_->logPanel;
  // The menu item and the panel drive each other through this connection and the next. The circle
  // ends by itself, since setChecked emits toggled only when the value really changes.
  connect(menus_.jobLog, &QAction::toggled, logPanel, &QDockWidget::setVisible);
  connect(logPanel, &QDockWidget::visibilityChanged, menus_.jobLog, [this, logPanel] {
    // A log panel hidden with its window is still wanted when the window comes back.
    if (mainWindow_->isVisible()) menus_.jobLog->setChecked(logPanel->isVisible());
  });
  connect(menus_.mainWindow, &QAction::triggered, this, [this] { bringToFront(*mainWindow_); });
}

void DesktopShell::connectApplicationCommands() {
  connect(menus_.quit, &QAction::triggered, this, &DesktopShell::quit);
  connect(menus_.selectAll, &QAction::triggered, this, [] {
    // The lists and text fields select all they hold; a widget without that has nothing to select.
    if (QWidget* focus = QApplication::focusWidget()) QMetaObject::invokeMethod(focus, "selectAll");
  });
  connect(menus_.tutorials, &QAction::triggered, this, [this] { openWebPage("/quarlo.html"); });
  connect(menus_.support, &QAction::triggered, this, [this] { openWebPage("/support.html"); });
  connect(menus_.about, &QAction::triggered, this, [this] {
    QMessageBox::about(mainWindow_.get(), qstr(localized("About Quarlo")),
                       qstr(localized("Quarlo")) + QStringLiteral(" ") + QApplication::applicationVersion());
  });
}

void DesktopShell::openWebPage(const char* page) {
  // The pages passed in begin with a slash, so the stored base is expected to end without one.
  const std::string address = defaults_.textValue(keys::WebSiteBaseURL, "https://quarlo.example") + page;
  if (!QDesktopServices::openUrl(QUrl(qstr(address)))) mainWindow_->showAlert(localized("Could not open URL"), address);
}

void DesktopShell::bringToFront(QMainWindow& window) {
  window.show();
  window.raise();
  window.activateWindow();
}

void DesktopShell::launch(const std::vector<std::string>& commandLineFiles) {
  PreviousJobs& previousJobs = controller_->previousJobs();
  // The store is set up before the tables are filled from it.
  previousJobs.setupDatabase();
  previousJobs.updatePreviousJobsWindowTables();
  JobEditor& editor = controller_->jobEditor();
  editor.loadLastOpenedFiles();
  if (!commandLineFiles.empty()) {
    editor.application(commandLineFiles);
  } else {
    editor.restoreLastSelectedFileIndex();
  }
  // The windows come last, so they appear with the files and jobs already loaded.
  showWindowsAtLaunch();
}

void DesktopShell::showWindowsAtLaunch() {
  std::int64_t available = 0;
  // Collects one bit for each registered window, which tells the plan what can be shown. The
  // stored values default to 0, so a launch with nothing remembered passes no windows and no key.
  for (const ShellWindow& window : windows_) available |= windowBit(window.kind);
  const LaunchPlan plan = launchPlan(defaults_.intValue(keys::kLastOpenedWindows, 0),
                                     defaults_.intValue(keys::kLastKeyWindow, 0), available);
  for (KeyWindow kind : plan.shown) {
    ShellWindow& window = shellWindow(kind);
    if (window.prepareToReopen) window.prepareToReopen();
    window.window->show();
    if (kind != plan.key) window.window->lower();  // placed behind the windows shown before it
  }
  bringToFront(*shellWindow(plan.key).window);
  // Set by hand because no activation event may arrive without a window manager, and keyWindow
  // then relies on this value.
  lastActivated_ = plan.key;
  validateMenuItems();
}

DesktopShell::ShellWindow& DesktopShell::shellWindow(KeyWindow kind) {
  for (ShellWindow& window : windows_) {
    if (window.kind == kind) return window;
  }
  return windows_.front();  // the main window, registered first
}

void DesktopShell::quit() {
  storeStateForQuit();
  // Queued, so the quit runs from the event loop after the menu action's handler has returned.
  QMetaObject::invokeMethod(qApp, &QApplication::quit, Qt::QueuedConnection);
}

void DesktopShell::storeStateForQuit() {
  if (stateStored_) return;
  // Set before the work starts. Windows closing during a quit can lead back here through
  // eventFilter, and a second pass would find fewer windows visible and overwrite the good record.
  stateStored_ = true;
  JobEditor& editor = controller_->jobEditor();
  // Files handed over during a run still under way have no row yet: the next launch adds them.
  editor.storeLastOpenedFiles(controller_->handedOverFiles().heldFiles());
  editor.storeLastSelectedFileIndex();
  // What is typed in Preferences counts, although its window is not closed first.
  if (preferencesWindow_->isVisible()) preferencesWindow_->saveTextFieldsToDefaults();
  // Taken once before the loop, so every window is compared with the same key. Hidden windows are
  // listed too, marked as not visible.
  const KeyWindow key = keyWindow();
  std::vector<WindowAtQuit> windows;
  for (const ShellWindow& window : windows_) windows.push_back({window.kind, window.window->isVisible(), window.kind == key});
  const StoredWindowState state = windowStateForQuit(windows);
  defaults_.setInt(keys::kLastOpenedWindows, state.openedWindows);
  // Without a key window the value stored earlier is left as it is.
  if (state.keyWindow) defaults_.setInt(keys::kLastKeyWindow, *state.keyWindow);
}

KeyWindow DesktopShell::keyWindow() const {
  // A dialog counts as its parent's window: while the About box is active the answer is Main,
  // because it was opened with the main window as its parent.
  if (const QWidget* active = ownerWindow(QApplication::activeWindow())) {
    for (const ShellWindow& window : windows_) {
      if (window.window == active) return window.kind;
    }
    // An active window that is not one of the shell's ends the search here; falling through would
    // let commands act on a shell window that does not have the focus.
    return KeyWindow::None;
  }
  for (const ShellWindow& window : windows_) {
    if (window.kind == lastActivated_ && window.window->isVisible()) return window.kind;
  }
  return mainWindow_->isVisible() ? KeyWindow::Main : KeyWindow::None;
}

void DesktopShell::validateMenuItems() {
  const KeyWindow key = keyWindow();
  const AppDelegate& controller = *controller_;
  const auto rule = [&](MenuCommand command) { return controller.validateMenuItem(command, key); };
  // Read once, so the enabled state and the title below agree. During a run the item stays enabled
  // even when the rule for Run says no.
  const bool running = controller_->runControl().runningJob();
  menus_.addInputFile->setEnabled(rule(MenuCommand::AddInputFile));
  menus_.removeSelectedInputFiles->setEnabled(rule(MenuCommand::RemoveSelectedInputFiles));
  // Run stops a run under way, from wherever it was started.
  menus_.run->setEnabled(running || rule(MenuCommand::Run));
  menus_.run->setText(qstr(localized(running ? "Stop" : "Run")));
  menus_.saveJob->setEnabled(rule(MenuCommand::SaveJob));
  menus_.clearLog->setEnabled(rule(MenuCommand::ClearLog));
  // This one follows the button instead of a controller rule, and only while the main window is
  // key: with Preferences in front it is disabled even if the button is enabled.
  menus_.deleteOperation->setEnabled(key == KeyWindow::Main && mainWindow_->deleteOperationButton->isEnabled());
  previousJobsWindow_->validateMenuItems();
  // Gets the key computed above, so its commands are judged for the same window as the shared
  // ones.
  clipboardDataWindow_->validateMenuItems(key);
}

bool DesktopShell::isLastShownWindow(const QObject* window) const {
  for (const ShellWindow& other : windows_) {
    // The window being closed is still visible during its Close event, so it is left out of the
    // check. With Main and Preferences shown, closing Preferences gives false; closing Main after
    // that gives true.
    if (other.window != window && other.window->isVisible()) return false;
  }
  return true;
}

bool DesktopShell::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::ActivationChange:
      for (const ShellWindow& window : windows_) {
        // Both the window losing activation and the one gaining it get this event, and only the
        // latter passes isActiveWindow. A loss therefore leaves lastActivated_ alone, which is
        // what keyWindow falls back on.
        if (window.window == watched && window.window->isActiveWindow()) lastActivated_ = window.kind;
      }
      validateMenuItems();
      break;
    case QEvent::Show:
    // Visibility matters as well as activation, because without an active window keyWindow picks
    // only among shown ones.
    case QEvent::Hide: validateMenuItems(); break;
    case QEvent::Close:
      // Closing the last window quits the application; it is remembered as shown, so it
      // comes back at the next launch as the user left it.
      if (isLastShownWindow(watched)) storeStateForQuit();
      break;
    default: break;
  }
  // The filter only observes: the base version returns false, so the event still reaches the
  // window.
  return QObject::eventFilter(watched, event);
}

}  // namespace quarlo
