// The main window as a new user meets it: the Run button's title, Remove after a removal,
// the Delete key only in the operations list, Return opening an operation, the help box
// taking dropped files, help buttons and Help's web pages, the desktop failing to open a
// file, the output folder problem read before the folder chooser, and the names a screen
// reader announces.
#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <fstream>

#include "MainWindowHarness.h"
#include "editor/MainWindowDefaults.h"
#include "model/Bookmark.h"
#include "model/OperationCode.h"
#include "ui/HelpButton.h"
#include "ui/InitialFinalDialogs.h"
#include "ui/OperationDialogs.h"
#include "ui/PreviewTableView.h"

namespace quarlo {
namespace {

using namespace quarlo::testing;

// Checks the window's behaviour around focus, keys, drops, alerts and accessibility. Files mostly
// go straight into the job editor, and the test then works on the widgets and compares the records
// in `h.files()`. Key presses depend on an active window, a focused list and a current row, so
// those tests call `activate`, `selectRow` and `setFocus` before they send a key. Alerts that
// block their caller are answered by a ModalAlert, which has to be armed before the call that
// opens the alert.
void selectRow(QAbstractItemView* view, int row) {
  view->selectionModel()->select(view->model()->index(row, 0),
                                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  view->setCurrentIndex(view->model()->index(row, 0));
}

/// The texts of the next modal alert, which it then dismisses as a user would.
struct ModalAlert {
  QString text;
  QString informativeText;
  // Tells an alert without texts from no alert at all.
  bool seen = false;

  /// Watches for the alert that the next call opens.
  void answerNext() { QTimer::singleShot(0, [this] { poll(200); }); }

 private:
  // Looks for the alert now and then every 10 ms, up to 200 more times, so for about two seconds.
  // A modal alert keeps its caller waiting in an event loop of its own, and it is that loop which
  // fires these timers. The timers hold `this`, so the object has to live until the alert is
  // answered or the tries are used up.
  void poll(int triesLeft) {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      // The texts are copied before the box is accepted, since it may be gone once the waiting
      // call goes on.
      text = box->text();
      informativeText = box->informativeText();
      seen = true;
      // Ends the alert's event loop, and the click or trigger that opened it returns to the test.
      box->accept();
    } else if (triesLeft > 0) {
      QTimer::singleShot(10, [this, triesLeft] { poll(triesLeft - 1); });
    }
  }
};

/// Shows the window as the active one, so that its shortcuts work as under a user's hands.
void activate(QWidget& window) {
  window.activateWindow();
  // Runs events until the window is active or the wait times out. A failed ASSERT leaves only this
  // helper; the calling test goes on with a failure recorded.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
}

TEST(MainWindowUse, RunIsCalledRunJobFromTheStart) {
  MainWindowHarness h;
  EXPECT_EQ(h.window.runButton->text(), "Run Job");
}

TEST(MainWindowUse, AfterRemoveTheNextFileCanBeRemovedAtOnce) {
  MainWindowHarness h;
  h.controller.jobEditor().addInputFiles({fixture("people.csv"), fixture("cities.txt")}, 0, false, false);
  selectRow(h.window.filesTableView, 0);
  ASSERT_TRUE(h.window.removeFileButton->isEnabled());
  // The remaining file moves up to index 0 and is selected, so the same button can be clicked
  // again without a new choice in the list.
  h.window.removeFileButton->click();
  ASSERT_EQ(h.files().size(), 1u);
  EXPECT_EQ(h.controller.jobEditor().selectedFileIndexes(), IndexSet{0});
  EXPECT_TRUE(h.window.removeFileButton->isEnabled()) << "the file now selected can be removed";
  EXPECT_TRUE(h.menus.removeSelectedInputFiles->isEnabled());
}

TEST(MainWindowUse, DeleteDeletesAnOperationOnlyFromTheOperationsList) {
  MainWindowHarness h;
  JobEditor& editor = h.controller.jobEditor();
  editor.addInputFiles({fixture("people.csv")}, 0, true, false);
  // Gives the file three operations, with SkipLine in row 1 between the initial and the final one.
  editor.addOperation(op::SkipLine, 0);
  editor.selectFiles(IndexSet{0});
  activate(h.window);
  // This row stays the selected operation through both key presses, so the focus alone decides
  // what Delete does.
  selectRow(h.window.operationsTableView, 1);
  ASSERT_TRUE(h.window.deleteOperationButton->isEnabled());

  h.window.filesTableView->setFocus();
  QTest::keyClick(h.window.filesTableView, Qt::Key_Delete);
  EXPECT_EQ(h.files()[0].operations.size(), 3u) << "Delete in the input files list is not Delete Operation";

  h.window.operationsTableView->setFocus();
  // The same key with the focus in the operations list removes the operation, and three become
  // two.
  QTest::keyClick(h.window.operationsTableView, Qt::Key_Delete);
  EXPECT_EQ(h.files()[0].operations.size(), 2u);
}

TEST(MainWindowUse, ReturnOnAnOperationOpensItsWindow) {
  MainWindowHarness h;
  h.controller.jobEditor().addInputFiles({fixture("people.csv")}, 0, true, false);
  activate(h.window);
  selectRow(h.window.operationsTableView, 0);
  // Return has to reach the operations list, so the list gets the focus first; row 0 is the
  // initial operation.
  h.window.operationsTableView->setFocus();
  QTest::keyClick(h.window.operationsTableView, Qt::Key_Return);
  EXPECT_EQ(h.window.operationDialogs()->openWindow(), OperationWindow::Initial);
}

TEST(MainWindowUse, TheFinalOperationOfSeveralFilesTakesTheOutputNameOnlyWhenItIsEdited) {
  MainWindowHarness h;
  h.controller.jobEditor().addInputFiles({fixture("people.csv"), fixture("cities.txt")}, 0, true, false);
  // The output names in the order of the input files, each read from Arg4 of the file's last
  // operation.
  const auto names = [&h] {
    std::vector<std::string> out;
    for (const InputFileRecord& file : h.files()) out.push_back(file.operations.back().textValue(RecordKey::Arg4));
    return out;
  };
  // Opens the final operation by a double click on row 1 of the two rows, lets the caller change
  // the dialog's widgets, and confirms with Done. An ASSERT that fails in here leaves the lambda
  // and not the test.
  const auto editFinalRow = [&h](const std::function<void(FinalOperationDialog&)>& change) {
    QListView* operations = h.window.operationsTableView;
    selectRow(operations, 1);
    emit operations->doubleClicked(operations->model()->index(1, 0));
    ASSERT_EQ(h.window.operationDialogs()->openWindow(), OperationWindow::Final);
    auto* dialog = h.window.operationDialogs()->as<FinalOperationDialog>(OperationWindow::Final);
    change(*dialog);
    dialog->doneButton()->click();
  };
  // The name field is not touched in this round, so Done must leave both names alone while it
  // applies the quotes setting.
  editFinalRow([](FinalOperationDialog& dialog) { dialog.addQuotesCheckbox->setChecked(false); });
  EXPECT_EQ(names(), (std::vector<std::string>{"people.csv", "cities.txt"})) << "each keeps its own output";
  EXPECT_FALSE(h.files()[1].operations.back().hasFlag(RecordKey::IntArg1, 1)) << "the quotes go to both";

  editFinalRow([](FinalOperationDialog& dialog) {
    // With the old text selected, the typing replaces it. Key events mark the field as edited by
    // the user, and one name then goes to both files.
    dialog.fileNameTextField->selectAll();
    QTest::keyClicks(dialog.fileNameTextField, "all.csv");
  });
  EXPECT_EQ(names(), (std::vector<std::string>{"all.csv", "all.csv"}));
}

TEST(MainWindowUse, FilesDroppedOnTheHelpBoxAreAddedAfterTheListedOnes) {
  MainWindowHarness h;
  h.controller.jobEditor().addInputFiles({fixture("people.csv")}, 0, false, false);
  ASSERT_EQ(h.window.rightSide->currentWidget(), h.window.rightSideHelpBox);
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(QString::fromStdString(fixture("cities.txt")))});
  // In a real drag a widget gets the drop only after it has accepted the drag's entry. Here both
  // events are sent by hand, so the acceptance is checked on its own.
  QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(h.window.rightSideHelpBox, &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  // `sendEvent` delivers the event at once and does not take it over, so the event and its data
  // can live on the stack.
  QApplication::sendEvent(h.window.rightSideHelpBox, &drop);
  ASSERT_EQ(h.files().size(), 2u);
  EXPECT_EQ(h.files()[1].fileName, "cities.txt");
}

TEST(MainWindowUse, HelpButtonsTellTheirTooltipAndHelpNamesTheAddressItCouldNotOpen) {
  MainWindowHarness h;
  const QList<HelpButton*> buttons = h.window.findChildren<HelpButton*>();
  ASSERT_FALSE(buttons.isEmpty());
  for (HelpButton* button : buttons) {
    EXPECT_FALSE(button->toolTip().isEmpty());
    EXPECT_EQ(button->accessibleName(), "Help");
  }
  ModalAlert alert;
  // Armed before the click, because `click()` returns only after the alert has been closed.
  alert.answerNext();
  buttons.front()->click();
  ASSERT_TRUE(alert.seen);
  EXPECT_EQ(alert.text, buttons.front()->toolTip());

  // A button without a tooltip has no help text to show. It is declared after the harness, so it
  // is destroyed before its parent window, which therefore does not delete it.
  HelpButton bare(QString(), &h.window);
  ModalAlert none;
  none.answerNext();
  bare.click();
  EXPECT_EQ(none.text, "No help available.");

  // The offscreen platform opens no web page, as a desktop without a browser.
  h.defaults.setText(keys::WebSiteBaseURL, "https://example.invalid/quarlo");
  ModalAlert failed;
  failed.answerNext();
  h.menus.support->trigger();
  ASSERT_TRUE(failed.seen);
  EXPECT_EQ(failed.text, "Could not open URL");
  // The address is the base from the defaults followed by the page's own name, and the alert gives
  // it in full.
  EXPECT_EQ(failed.informativeText, "https://example.invalid/quarlo/support.html");
}

TEST(MainWindowUse, ShowSaysOnTheStatusLineWhenTheDesktopCannotOpenTheFile) {
  MainWindowHarness h;
  h.controller.jobEditor().addInputFiles({fixture("people.csv")}, 0, true, false);
  h.window.showFileButton->click();  // the offscreen platform has no file manager
  EXPECT_EQ(h.window.statusLabel->text().toStdString(), "Could not open \"" + fixture("people.csv") + "\".");
  EXPECT_EQ(h.window.statusLabel->palette().color(QPalette::WindowText), QColor(Qt::red));
  // `isVisibleTo` asks whether the button would be seen once the window is shown, so the check
  // does not depend on the window being on the screen.
  EXPECT_TRUE(h.window.clearStatusLabelButton->isVisibleTo(&h.window));
}

TEST(MainWindowUse, AnOutputFolderProblemIsReadBeforeTheFolderChooserOpens) {
  MainWindowHarness h;
  h.controller.jobEditor().addInputFiles({fixture("people.csv")}, 0, true, false);
  const std::string folder = (std::filesystem::path(h.home.path().toStdString()) / "gone").string();
  // The folder has to exist while its bookmark is made. It is removed afterwards, which leaves the
  // defaults with a bookmark to a folder that is gone.
  std::filesystem::create_directory(folder);
  h.defaults.setText(keys::OutputFolderBookmark, *bookmark::create(folder).data);
  std::filesystem::remove(folder);
  h.window.runButton->click();
  // The argument only carries the widget type and is never dereferenced, so a typed null pointer
  // is enough. The result is the first visible widget of that type, or null.
  const auto visible = [&h](auto* type) {
    for (auto* widget : h.window.findChildren<decltype(type)>()) {
      if (widget->isVisible()) return widget;
    }
    return decltype(type)(nullptr);
  };
  QMessageBox* sheet = visible(static_cast<QMessageBox*>(nullptr));
  ASSERT_NE(sheet, nullptr);
  EXPECT_TRUE(sheet->informativeText().startsWith("Output folder does not exist"));
  EXPECT_EQ(visible(static_cast<QFileDialog*>(nullptr)), nullptr) << "no chooser over the sheet";
  sheet->accept();
  // The chooser is not opened within `accept()` as far as the test relies on it: queued events are
  // run first, and then it has to be visible.
  QCoreApplication::processEvents();
  EXPECT_NE(visible(static_cast<QFileDialog*>(nullptr)), nullptr) << "the chooser follows the sheet";
}

TEST(MainWindowUse, ListsTablesAndTheStatusButtonHaveAccessibleNames) {
  MainWindowHarness h;
  const auto name = [](QWidget* widget) {
    // A widget may have no accessible interface. The name is then an empty string, and the
    // comparison fails instead of crashing.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible ? accessible->text(QAccessible::Name) : QString();
  };
  EXPECT_EQ(name(h.window.filesTableView), "Input Files");
  EXPECT_EQ(name(h.window.operationsTableView), "Operations");
  EXPECT_EQ(name(h.window.previewTableView), "Input preview");
  EXPECT_EQ(name(h.window.previewOutputTableView), "Output preview");
  EXPECT_EQ(name(h.window.logTableView), "Job Log");
  EXPECT_EQ(name(h.window.clearStatusLabelButton), "Clear status");
  EXPECT_EQ(name(h.window.runButton), "Run Job");
}

}  // namespace
}  // namespace quarlo
