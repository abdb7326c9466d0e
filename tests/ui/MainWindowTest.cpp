// The main window driven as a user drives it: adding files through the open panel, seeing
// their preview, adding and editing operations through their windows, reordering by drops,
// running into a folder and stopping a run, and the files coming back at the next launch.
#include <QAbstractItemModel>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>
#include <fstream>

#include "MainWindowHarness.h"
#include "model/OperationCode.h"
#include "ui/LineOperationDialogs.h"
#include "ui/InitialFinalDialogs.h"
#include "ui/OperationDialog.h"
#include "ui/OperationDialogs.h"
#include "ui/PreviewTableView.h"
#include "ui/RowMoves.h"

namespace quarlo {
namespace {

using namespace quarlo::testing;
namespace fs = std::filesystem;

// Drives a MainWindow built by the harness and checks two sides of each action: what the widgets
// show and what the job editor holds in `h.files()`. A test adds input files, selects a row so
// that the preview and the operations list fill, then triggers a menu action, a dialog button or a
// drop. Runs go on in the background, so the tests wait for them with `runEventsUntil`, which
// keeps the event loop serving the window. The helpers compare cells by their displayed text and
// pipelines by their operation codes in order.
QString cellText(QAbstractItemView* view, int row, int column) {
  return view->model()->index(row, column).data().toString();
}

// Replaces the selection with one whole row through the selection model, so the window hears of it
// by the same signal as after a click. The view's current index is left as it was.
void selectRow(QAbstractItemView* view, int row) {
  view->selectionModel()->select(view->model()->index(row, 0),
                                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// The item of the Add Operation button's menu that adds `code`, found in its submenus.
QAction* findMenuAction(const QMenu& menu, const std::string& title) {
  for (QAction* action : menu.actions()) {
    if (action->menu() != nullptr) {
      // An entry with a submenu is searched inside, and its own title is not compared. When the
      // submenu holds no match the loop goes on with the next entry, so a title is found at any
      // depth and the first match in menu order wins.
      if (QAction* found = findMenuAction(*action->menu(), title)) return found;
    } else if (action->text().toStdString() == title) {
      return action;
    }
  }
  // Null means that no item has exactly this title. Callers either assert on it or dereference it
  // at once.
  return nullptr;
}

// The action is looked up by the title of the operation, so the menu text and
// `operationTitle(code)` have to agree to the letter.
QAction* addMenuAction(MainWindow& window, std::int64_t code) {
  return findMenuAction(*window.addOperationButton->menu(), operationTitle(code));
}

// Keeps the pipeline's order, so comparing two results checks the order of the operations as well
// as their presence.
std::vector<std::int64_t> codes(const std::vector<OperationRecord>& operations) {
  std::vector<std::int64_t> result;
  for (const OperationRecord& r : operations) result.push_back(r.code());
  return result;
}

// Searches all descendants of the window and asks for visibility, because a message box that was
// closed can still be a child of the window.
QMessageBox* openSheet(MainWindow& window) {
  for (QMessageBox* box : window.findChildren<QMessageBox*>()) {
    if (box->isVisible()) return box;
  }
  return nullptr;
}

TEST(MainWindow, AddedFileShowsItsPreviewAndASkipLineChangesIt) {
  MainWindowHarness h;
  // With no file selected the right side shows the help page; selecting a file below switches it
  // to the main page.
  EXPECT_EQ(h.window.rightSide->currentWidget(), h.window.rightSideHelpBox);
  h.addFileThroughPanel(fixture("people.csv"));
  h.addFileThroughPanel(fixture("cities.txt"));
  ASSERT_EQ(h.window.filesTableView->model()->rowCount(), 2);
  EXPECT_EQ(cellText(h.window.filesTableView, 0, 0), "people.csv");

  selectRow(h.window.filesTableView, 0);
  EXPECT_EQ(h.window.rightSide->currentWidget(), h.window.rightSideMainBox);
  EXPECT_EQ(h.window.previewPanelInputFilePathLabel->text().toStdString(), fixture("people.csv"));
  QAbstractItemView* input = h.window.previewTableView;
  // One row per line of the file and, in column 0, the line number. Field n is therefore in column
  // n, and row r shows line r + 1: row 2 has the number 3, and its second field is in column 2.
  ASSERT_EQ(input->model()->rowCount(), 5);
  EXPECT_EQ(input->model()->columnCount(), 4) << "the line numbers and three fields";
  EXPECT_EQ(cellText(input, 2, 0), "3");
  // The comma belongs to the field's text, so the field stays in one cell instead of being split
  // in two.
  EXPECT_EQ(cellText(input, 2, 2), "Rome, IT");
  EXPECT_TRUE(input->model()->index(4, 3).data(Qt::BackgroundRole).isValid()) << "Cid has no third field";
  EXPECT_FALSE(input->model()->index(3, 2).data(Qt::BackgroundRole).isValid()) << "an empty field is no gap";
  // A new file starts with two operations, the initial and the final one.
  ASSERT_EQ(h.window.operationsTableView->model()->rowCount(), 2);

  QAction* skip = addMenuAction(h.window, op::SkipLine);
  ASSERT_NE(skip, nullptr);
  skip->trigger();
  ASSERT_EQ(h.window.operationDialogs()->openWindow(), OperationWindow::SkipLine);
  auto* dialog = h.window.operationDialogs()->as<SkipLineDialog>(OperationWindow::SkipLine);
  // The entry is chosen by the value stored with it and not by its position, so the order of the
  // entries may change. `findData` gives -1 for an unknown value, which would leave the box
  // without a choice.
  dialog->skipIfPopUp->setCurrentIndex(dialog->skipIfPopUp->findData(1));
  // Typing sends key events, so the field reports an edit by the user, which `setText` does not
  // do.
  QTest::keyClicks(dialog->textField, "total");
  dialog->doneButton()->click();
  EXPECT_EQ(h.window.operationDialogs()->openWindow(), std::nullopt);
  // Done stores the operation, and it lands between the initial and the final one, which keep the
  // two ends of the pipeline.
  EXPECT_EQ(codes(h.files()[0].operations), (std::vector<std::int64_t>{op::Initial, op::SkipLine, op::Final}));
  EXPECT_EQ(h.window.operationsTableView->model()->rowCount(), 3);
  // The input has five lines and one of them contains the typed text, so four are left in the
  // output preview.
  EXPECT_EQ(h.window.previewOutputTableView->model()->rowCount(), 4) << "the total line is skipped";
}

TEST(MainWindow, EditingTheFinalOperationThroughItsWindow) {
  MainWindowHarness h;
  h.addFileThroughPanel(fixture("people.csv"));
  selectRow(h.window.filesTableView, 0);
  QListView* operations = h.window.operationsTableView;
  // The final operation is the last row, here row 1 of 2.
  const QModelIndex last = operations->model()->index(operations->model()->rowCount() - 1, 0);
  selectRow(operations, last.row());
  EXPECT_TRUE(h.window.deleteOperationButton->isEnabled());
  // The signal is emitted directly, which stands for a double click without working out where the
  // row is painted.
  emit operations->doubleClicked(last);
  ASSERT_EQ(h.window.operationDialogs()->openWindow(), OperationWindow::Final);
  auto* dialog = h.window.operationDialogs()->as<FinalOperationDialog>(OperationWindow::Final);
  dialog->fileNameTextField->setText("renamed.txt");
  // The box is editable, so a separator can be entered that need not be one of its entries.
  dialog->columnSeparatorComboBox->setEditText("|");
  dialog->doneButton()->click();
  const OperationRecord& final = h.files()[0].operations.back();
  // The final operation keeps the output file name in Arg4 and the column separator in Arg2.
  EXPECT_EQ(final.textValue(RecordKey::Arg4), "renamed.txt");
  EXPECT_EQ(final.textValue(RecordKey::Arg2), "|");
  // A fresh index is made from the row number, because a plain QModelIndex must not be relied on
  // after the model has changed. The description has a role of its own, apart from the display
  // text.
  EXPECT_NE(operations->model()->index(last.row(), 0).data(Qt::UserRole + 1).toString().indexOf("renamed.txt"), -1)
      << "the row's description shows the new name";
  h.window.previewTypePopUpButton->setCurrentIndex(3);
  // `setCurrentIndex` does not emit `activated`, which Qt sends only for a choice made by the
  // user, so the test emits it to make the window act on the new preview type.
  emit h.window.previewTypePopUpButton->activated(3);
  // The cast gives both sides the same pointer type, and the comparison is then one of addresses.
  EXPECT_EQ(h.window.previewArea->currentWidget(), static_cast<QWidget*>(h.window.previewTextView));
  // The text preview already shows the separator that was just set, so the edit has reached the
  // output.
  EXPECT_TRUE(h.window.previewTextView->toPlainText().startsWith("\"name\"|\"city\"|\"age\""))
      << h.window.previewTextView->toPlainText().toStdString();
}

TEST(MainWindow, OperationsMoveByDropsButNotTheInitialAndFinalOperations) {
  MainWindowHarness h;
  h.addFileThroughPanel(fixture("people.csv"));
  selectRow(h.window.filesTableView, 0);
  for (std::int64_t code : {op::SkipLine, op::TrimLine}) {
    addMenuAction(h.window, code)->trigger();
    // Each operation's window is confirmed as it stands before the next one is added. An open
    // window is a precondition here: the optional is dereferenced without a check.
    h.window.operationDialogs()->dialog(*h.window.operationDialogs()->openWindow())->doneButton()->click();
  }
  ASSERT_EQ(codes(h.files()[0].operations), (std::vector<std::int64_t>{op::Initial, op::SkipLine, op::TrimLine, op::Final}));
  QAbstractItemModel* model = h.window.operationsTableView->model();

  struct Drop {
    IndexSet dragged;
    // The position is a gap between rows, counted before the dragged rows leave the list: 1 means
    // before row 1, and 4 in a list of four means after the last row.
    int row;
    std::vector<std::int64_t> expected;
    bool refused;
  };
  // Each drop starts from the result of the one before, so the order of the entries matters. The
  // first takes TrimLine from row 2 to row 1. The second then finds SkipLine in row 2 and aims at
  // 0, but it lands at 1. The third takes SkipLine from row 1 towards the end and it stops before
  // Final. The last includes Final, so the list stays as it was.
  const std::vector<Drop> drops = {
      {{2}, 1, {op::Initial, op::TrimLine, op::SkipLine, op::Final}, false},
      {{2}, 0, {op::Initial, op::SkipLine, op::TrimLine, op::Final}, false},  // before the initial: lands after it
      {{1}, 4, {op::Initial, op::TrimLine, op::SkipLine, op::Final}, false},  // after the final: lands before it
      {{2, 3}, 1, {op::Initial, op::TrimLine, op::SkipLine, op::Final}, true},
  };
  for (const Drop& drop : drops) {
    // Only the first dragged row is selected. The mime data is what carries the complete set, as
    // in the last entry with its rows 2 and 3.
    selectRow(h.window.operationsTableView, static_cast<int>(*drop.dragged.firstIndex()));
    // The test owns the mime data, since `dropMimeData` only reads it.
    std::unique_ptr<QMimeData> data(rowDragData(kOperationsDataType, drop.dragged));
    // True is expected for the refused drop too, so a refusal can be told only from the unchanged
    // list and the sheet. The model reorders its rows itself, although the action is named a copy.
    EXPECT_TRUE(model->dropMimeData(data.get(), Qt::CopyAction, drop.row, 0, {}));
    EXPECT_EQ(codes(h.files()[0].operations), drop.expected) << drop.row;
    QMessageBox* sheet = openSheet(h.window);
    EXPECT_EQ(sheet != nullptr, drop.refused) << drop.row;
    if (sheet) {
      EXPECT_EQ(sheet->text(), "Cannot Move Operation");
      // An open sheet would be found again by `openSheet` and be taken for the answer to a later
      // drop.
      sheet->close();
    }
  }
}

TEST(MainWindow, InputFilesMoveByDropsAndTakeFilesFromTheFileManager) {
  MainWindowHarness h;
  h.addFileThroughPanel(fixture("people.csv"));
  h.addFileThroughPanel(fixture("cities.txt"));
  QAbstractItemModel* model = h.window.filesTableView->model();
  // `mimeData` hands a new object to its caller, so the test has to delete it.
  std::unique_ptr<QMimeData> drag(model->mimeData({model->index(0, 0)}));
  EXPECT_TRUE(drag->hasFormat(kInputFilesDataType));
  // Position 2 is the end of a list of two: row 0 goes behind cities.txt and becomes row 1.
  EXPECT_TRUE(model->dropMimeData(drag.get(), Qt::CopyAction, 2, 0, {}));
  EXPECT_EQ(cellText(h.window.filesTableView, 1, 0), "people.csv");
  // The moved file is selected at its new place, and the preview shows that same file.
  EXPECT_EQ(h.controller.jobEditor().selectedFileIndexes(), IndexSet{1});
  EXPECT_EQ(h.window.previewPanelInputFilePathLabel->text().toStdString(), fixture("people.csv"));

  QMimeData fromFileManager;
  fromFileManager.setUrls({QUrl::fromLocalFile(QString::fromStdString(fixture("numbers.tsv")))});
  // A view asks this while the drag hovers and offers the drop only if the answer is yes.
  EXPECT_TRUE(model->canDropMimeData(&fromFileManager, Qt::CopyAction, 1, 0, {}));
  // The new file goes in before row 1, so people.csv moves down to row 2, and the selection goes
  // to the file just added.
  EXPECT_TRUE(model->dropMimeData(&fromFileManager, Qt::CopyAction, 1, 0, {}));
  ASSERT_EQ(model->rowCount(), 3);
  EXPECT_EQ(cellText(h.window.filesTableView, 1, 0), "numbers.tsv");
  EXPECT_EQ(h.controller.jobEditor().selectedFileIndexes(), IndexSet{1});
}

TEST(MainWindow, RunWritesIntoTheChosenFolder) {
  MainWindowHarness h;
  h.addFileThroughPanel(fixture("people.csv"));
  QTemporaryDir out;
  EXPECT_FALSE(h.menus.run->isEnabled() && h.files().empty());
  h.window.runButton->click();
  ASSERT_TRUE(h.answerOpenPanel(out.path().toStdString())) << "the output folder is asked for";
  h.window.runButton->click();  // with the folder chosen, Run starts the run
  // Both conditions count: the job has to be over, and the window has to have put its progress
  // display away, before the log and the status line are read.
  ASSERT_TRUE(runEventsUntil([&] { return !h.controller.runControl().runningJob() && h.window.progressIndicator->isHidden(); }));
  const std::string name = h.files()[0].operations.back().textValue(RecordKey::Arg4);
  // With an empty name the path below would be the folder itself and not a file in it.
  ASSERT_FALSE(name.empty());
  std::ifstream output(fs::path(out.path().toStdString()) / name);
  ASSERT_TRUE(output) << name;
  std::string firstLine;
  std::getline(output, firstLine);
  EXPECT_EQ(firstLine, "\"name\",\"city\",\"age\"");
  EXPECT_GT(h.window.logTableView->model()->rowCount(), 0) << "the job log lists the run";
  EXPECT_FALSE(h.window.statusLabel->text().isEmpty());
}

// A file big enough to be worked on by several threads: the thread that writes records the
// first line's columns and reports progress through the window's own dispatcher while the
// window keeps serving it.
TEST(MainWindow, ABigFileRunsOnSeveralThreadsAndRecordsItsColumns) {
  QTemporaryDir data;
  const std::string path = (fs::path(data.path().toStdString()) / "big.csv").string();
  // Counts the data lines only; the header is written apart from them.
  std::int64_t lines = 0;
  {
    // The block ends the stream's life, so the data is flushed and the file closed before the
    // window reads it. Writing stops at the first line that takes the size to 6 << 20, which is
    // 6291456 bytes, or beyond.
    std::ofstream file(path);
    file << "name,city,note\n";
    while (file.tellp() < 6 << 20) file << "Zo\xC3\xAB " << ++lines << ",\"K\xC3\xB6ln, Altstadt\",\"say \"\"hi\"\"\"\n";
  }
  MainWindowHarness h;
  // The path goes straight to the job editor; the open panel has a test of its own.
  h.controller.jobEditor().addInputFiles({path}, 0, false, false);
  QTemporaryDir out;
  h.window.runButton->click();
  ASSERT_TRUE(h.answerOpenPanel(out.path().toStdString()));
  h.window.runButton->click();
  ASSERT_TRUE(runEventsUntil([&] { return !h.controller.runControl().runningJob() && h.window.progressIndicator->isHidden(); }));
  // The optional is empty until the columns are recorded, so it is asserted before its value is
  // compared.
  const std::optional<std::vector<ColumnEntry>>& columns = h.files()[0].expectedColumnsInLine;
  ASSERT_TRUE(columns);
  // Columns are counted from 0 and take their names from the header line.
  EXPECT_EQ(*columns, (std::vector<ColumnEntry>{{0, "name"}, {1, "city"}, {2, "note"}}));
  std::ifstream output(fs::path(out.path().toStdString()) / h.files()[0].operations.back().textValue(RecordKey::Arg4));
  std::string line;
  std::int64_t written = 0;
  std::string last;
  while (std::getline(output, line)) {
    ++written;
    last = line;
  }
  // The added one is the header. A lost or doubled line would change the sum.
  EXPECT_EQ(written, lines + 1);
  // The last line still has the highest number, so the end of the file stayed at the end although
  // several threads worked on it. The first field has gained quotes that the input did not have,
  // and the doubled quotes inside the third are kept.
  EXPECT_EQ(last, "\"Zo\xC3\xAB " + std::to_string(lines) + "\",\"K\xC3\xB6ln, Altstadt\",\"say \"\"hi\"\"\"");
}

TEST(MainWindow, StopEndsALongRunAndTheWindowStaysUsable) {
  QTemporaryDir data;
  std::vector<std::string> paths;
  const std::string line = "alpha,beta,gamma,delta,epsilon,zeta,eta,theta\n";
  // A line has 46 characters, so a part holds 40000 * 46 = 1840000 of them and the 40 parts about
  // 73.6 million. The run has to be long enough to be still going when Stop is clicked.
  for (int i = 0; i < 40; ++i) {
    paths.push_back((fs::path(data.path().toStdString()) / ("part" + std::to_string(i) + ".csv")).string());
    std::ofstream file(paths.back());
    for (int n = 0; n < 40000; ++n) file << line;
  }
  MainWindowHarness h;
  h.controller.jobEditor().addInputFiles(paths, 0, false, false);
  for (std::size_t i = 0; i < paths.size(); ++i) {
    // Every part writes a file of its own, so the number of outputs tells how far it got.
    h.controller.context().inputFilesArray[i].operations.back().set(RecordKey::Arg4, "out" + std::to_string(i) + ".csv");
  }
  QTemporaryDir out;
  h.window.runButton->click();
  ASSERT_TRUE(h.answerOpenPanel(out.path().toStdString()));
  h.window.runButton->click();
  // The click only starts the run and returns, so the state during the run can be checked from
  // here.
  ASSERT_TRUE(h.controller.runControl().runningJob());
  EXPECT_FALSE(h.menus.addInputFile->isEnabled()) << "no file is added while a run reads the list";
  EXPECT_TRUE(h.menus.run->isEnabled()) << "Run stops the run";
  h.window.runButton->click();  // now Stop
  ASSERT_TRUE(runEventsUntil([&] { return !h.controller.runControl().runningJob() && h.window.progressIndicator->isHidden(); }));
  std::size_t written = 0;
  // The boolean adds 1 for a regular file and 0 for anything else in the folder.
  for (const auto& entry : fs::directory_iterator(out.path().toStdString())) written += entry.is_regular_file();
  // All 40 outputs would mean that the run had reached its last file in spite of Stop.
  EXPECT_LT(written, paths.size());
  // Lets events that are still queued after the run be handled before the menu's state is read.
  QCoreApplication::processEvents();
  EXPECT_TRUE(h.menus.addInputFile->isEnabled());
}

TEST(MainWindow, RememberedFilesComeBackWithCommandLineFilesAfterThem) {
  // The defaults are shared by three windows in turn and are declared first, so they outlive each
  // of them.
  MemoryUserDefaults defaults;
  {
    // The block destroys the first window before the next one starts, as at a quit and a new
    // launch.
    MainWindowHarness first(&defaults);
    first.addFileThroughPanel(fixture("people.csv"));
    first.addFileThroughPanel(fixture("cities.txt"));
    selectRow(first.window.filesTableView, 1);
    // Stores the file list and the selection, which the next launch reads from the same defaults.
    first.shell.storeStateForQuit();
    // The fallback of -1 differs from the expected index, so a value that was never stored would
    // fail the check.
    EXPECT_EQ(defaults.intValue("LastSelectedFileIndex", -1), 1);
  }
  {
    MainWindowHarness again(&defaults);
    again.shell.launch({});
    ASSERT_EQ(again.files().size(), 2u);
    EXPECT_EQ(again.controller.jobEditor().selectedFileIndexes(), IndexSet{1});
    EXPECT_EQ(again.window.rightSide->currentWidget(), again.window.rightSideMainBox);
  }
  MainWindowHarness withArguments(&defaults);
  // Two files come from the defaults and one from the arguments. The argument's file goes last, at
  // index 2, and takes the selection from the remembered index 1.
  withArguments.shell.launch({fixture("numbers.tsv")});
  ASSERT_EQ(withArguments.files().size(), 3u);
  EXPECT_EQ(withArguments.files()[2].fileName, "numbers.tsv");
  EXPECT_EQ(withArguments.controller.jobEditor().selectedFileIndexes(), IndexSet{2});
  // Row 0, column 1 is the first field of the first line, which shows that the preview belongs to
  // the newly selected file.
  EXPECT_EQ(cellText(withArguments.window.previewTableView, 0, 1), "a");
}

}  // namespace
}  // namespace quarlo
