// The real shell with its main window over its real controller, for the GUI tests: a private data folder,
// user defaults in memory, the Qt dispatcher, and helpers that answer the open panels the
// way a user would and wait for the event loop to deliver a job run's results.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QFileDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <chrono>
#include <filesystem>
#include <functional>

#include "editor/AppDelegate.h"
#include "model/MemoryUserDefaults.h"
#include "ui/DesktopShell.h"
#include "ui/MainWindow.h"
#include "ui/QtMainThreadDispatcher.h"

namespace quarlo::testing {

inline std::string fixture(const char* name) { return std::string(QUARLO_FIXTURES) + "/" + name; }

/// Runs the event loop until `done()` holds; false when it did not within `limit`, so a
/// broken flow fails its test instead of hanging the suite.
inline bool runEventsUntil(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(20)) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(2);
  }
  return true;
}

class MainWindowHarness {
 public:
  explicit MainWindowHarness(MemoryUserDefaults* sharedDefaults = nullptr)
      : defaults(withoutRevealing(sharedDefaults ? *sharedDefaults : ownDefaults)),
        shell(defaults, dispatcher, [this] { return std::filesystem::path(home.path().toStdString()); }),
        window(shell.mainWindow()),
        controller(shell.controller()),
        menus(shell.menus()) {
    window.show();
  }
  ~MainWindowHarness() {
    controller.context().stopJob.request();
    runEventsUntil([this] { return !controller.context().runningJob.load(); });
    QCoreApplication::processEvents();
  }

  /// The open panel the window shows, answered with `path` (a file, or a folder for a
  /// folder panel). False when no panel is open.
  bool answerOpenPanel(const std::string& path) {
    QFileDialog* panel = nullptr;
    for (QFileDialog* candidate : window.findChildren<QFileDialog*>()) {
      if (candidate->isVisible()) panel = candidate;
    }
    if (panel == nullptr) return false;
    const QFileInfo info(QString::fromStdString(path));
    if (panel->fileMode() == QFileDialog::Directory) {
      panel->setDirectory(info.absoluteFilePath());  // a folder panel accepts the folder it shows
    } else {
      panel->setDirectory(info.absolutePath());
      panel->selectFile(info.absoluteFilePath());
    }
    QMetaObject::invokeMethod(panel, "accept");
    QCoreApplication::processEvents();
    return true;
  }

  /// Presses Add and picks `path` in the panel.
  void addFileThroughPanel(const std::string& path) {
    window.addFileButton->click();
    ASSERT_TRUE(answerOpenPanel(path)) << "no open panel for " << path;
  }

  const std::vector<InputFileRecord>& files() { return controller.jobEditor().inputFilesArray(); }

  QTemporaryDir home;
  MemoryUserDefaults ownDefaults;
  UserDefaults& defaults;
  QtMainThreadDispatcher dispatcher;
  DesktopShell shell;
  MainWindow& window;
  AppDelegate& controller;
  ApplicationMenus& menus;

 private:
  // The tests read their output where they put it; no file manager is started.
  static UserDefaults& withoutRevealing(UserDefaults& defaults) {
    defaults.setBool("DontOpenOutputFolderAfterComplete", true);
    return defaults;
  }
};

}  // namespace quarlo::testing
