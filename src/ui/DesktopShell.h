// The desktop application's shell: the controller and the windows it draws in, the one menu
// bar every window carries, which window is key, and the launch and termination sequences.
// main() makes one shell; the GUI tests make one per test. The shell decides nothing of its
// own: the controller's rules say which commands are enabled, and the shell applies them to
// the shared actions whenever the key window or the controller's state changes.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QObject>

#include "editor/AppDelegate.h"
#include "model/MainThreadDispatcher.h"
#include "model/UserDefaults.h"
#include "ui/ApplicationMenus.h"

class QMainWindow;

namespace quarlo {

class ClipboardDataWindow;
class MainWindow;
class PreferencesWindow;
class PreviousJobsWindow;

class DesktopShell : public QObject {
  Q_OBJECT
 public:
  /// `defaults` and `dispatcher` outlive the shell; `documentsFolder` gives the folder that
  /// holds "Log" (by default the application's data folder).
  DesktopShell(UserDefaults& defaults, MainThreadDispatcher& dispatcher,
               std::function<std::filesystem::path()> documentsFolder = {});
  ~DesktopShell() override;
  DesktopShell(const DesktopShell&) = delete;
  DesktopShell& operator=(const DesktopShell&) = delete;

  MainWindow& mainWindow() { return *mainWindow_; }
  PreviousJobsWindow& previousJobsWindow() { return *previousJobsWindow_; }
  ClipboardDataWindow& clipboardDataWindow() { return *clipboardDataWindow_; }
  AppDelegate& controller() { return *controller_; }
  PreferencesWindow& preferencesWindow() { return *preferencesWindow_; }
  ApplicationMenus& menus() { return menus_; }

  /// The launch sequence: the job store set up and the previous jobs listed; the remembered
  /// files restored, then `commandLineFiles` added after them and selected; without those, the
  /// remembered selection, else the help box; then the windows that were shown at the last
  /// termination come back, the key one in front (the main window when none of them was key,
  /// or none was shown).
  void launch(const std::vector<std::string>& commandLineFiles);
  /// File > Quit: the state is taken while the windows are still shown, then the application
  /// quits.
  void quit();
  /// The termination sequence: remembers the files, the selected file, the texts typed in
  /// Preferences, the windows shown and the key window. Runs once; later calls do nothing.
  void storeStateForQuit();

  /// The window of the shell that is key: the active one (a sheet counts as its window's), or
  /// without an active window (no window manager) the one last activated while it is shown,
  /// else the main window while it is shown.
  KeyWindow keyWindow() const;
  /// Enables the shared actions by the controller's rules for the key window.
  void validateMenuItems();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct ShellWindow {
    QMainWindow* window;
    KeyWindow kind;
    std::function<void()> prepareToReopen;  // what the window does before it is shown again at launch
  };
  /// Gives `window` the menu bar and follows its activation, showing and closing; launch and
  /// termination treat it by `kind`. When the window comes back at launch, `prepareToReopen`
  /// runs before it is shown (the clipboard data window reads the clipboard then).
  void addWindow(QMainWindow& window, KeyWindow kind, bool withGridMenu, std::function<void()> prepareToReopen = {});
  /// The windows that were open at the last termination, the key one in front, or the main
  /// window; each reopened window prepares itself before it is shown.
  void showWindowsAtLaunch();
  /// The registered window of `kind`; the main window for a kind no window has.
  ShellWindow& shellWindow(KeyWindow kind);
  void connectMainWindowCommands();
  void connectApplicationCommands();
  void openWebPage(const char* page);
  void bringToFront(QMainWindow& window);
  bool isLastShownWindow(const QObject* window) const;

  UserDefaults& defaults_;
  ApplicationMenus menus_;
  std::unique_ptr<MainWindow> mainWindow_;
  std::unique_ptr<AppDelegate> controller_;
  std::unique_ptr<PreferencesWindow> preferencesWindow_;
  std::unique_ptr<PreviousJobsWindow> previousJobsWindow_;
  std::unique_ptr<ClipboardDataWindow> clipboardDataWindow_;
  std::vector<ShellWindow> windows_;
  KeyWindow lastActivated_ = KeyWindow::None;
  bool stateStored_ = false;
};

}  // namespace quarlo
