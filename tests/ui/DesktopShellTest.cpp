// The shell: one menu bar over shared actions on every window, and the window state taken at
// File > Quit while the windows are still shown.
#include <QAction>
#include <QMenu>
#include <QListView>
#include <QMenuBar>

#include "MainWindowHarness.h"

namespace quarlo {
namespace {

using namespace quarlo::testing;

QStringList menuTitles(QMainWindow& window) {
  QStringList titles;
  for (QAction* menu : window.menuBar()->actions()) titles << menu->text().remove(QLatin1Char('&'));
  return titles;
}

TEST(DesktopShell, TheMainWindowCarriesTheApplicationMenusOverTheSharedActions) {
  MainWindowHarness h;
  EXPECT_EQ(menuTitles(h.window), (QStringList{"File", "Edit", "Operations", "Job", "View", "Window", "Help"}))
      << "the grid's menu belongs to the clipboard data window";
  const QList<QAction*> fileItems = h.window.menuBar()->actions().front()->menu()->actions();
  EXPECT_TRUE(fileItems.contains(h.menus.addInputFile));
  EXPECT_TRUE(fileItems.contains(h.menus.quit));
  EXPECT_EQ(h.menus.run->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_R));

  EXPECT_FALSE(h.menus.run->isEnabled()) << "no input file yet";
  h.controller.jobEditor().addInputFiles({fixture("people.csv")}, 0, false, false);
  EXPECT_TRUE(h.menus.run->isEnabled());
  EXPECT_FALSE(h.menus.removeSelectedInputFiles->isEnabled());
  h.window.filesTableView->selectionModel()->select(h.window.filesTableView->model()->index(0, 0),
                                                    QItemSelectionModel::ClearAndSelect);
  EXPECT_TRUE(h.menus.removeSelectedInputFiles->isEnabled());
}

TEST(DesktopShell, QuitRemembersTheWindowsAsTheyWereShown) {
  MemoryUserDefaults defaults;
  MainWindowHarness h(&defaults);
  h.shell.launch({});
  h.menus.quit->trigger();
  h.window.hide();  // the application closes its windows before its quit handler runs
  h.shell.storeStateForQuit();
  EXPECT_EQ(defaults.intValue("kLastOpenedWindows", -1), 1);
  EXPECT_EQ(defaults.intValue("kLastKeyWindow", -1), 1);
}

}  // namespace
}  // namespace quarlo
