// The Save Job sheet and the Previous Jobs window through their real widgets in the real
// shell: a job saved from the main window is found by name and by date, renamed in place,
// restored onto two selected input files and deleted after the confirmation; a job saved by
// quarlo-cli into the same data folder appears after the window's refresh.
#include <QAbstractItemModel>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <fstream>

#include "MainWindowHarness.h"
#include "model/OperationCode.h"
#include "ui/PreviousJobsModels.h"
#include "ui/PreviousJobsWindow.h"

namespace quarlo {
namespace {

using namespace quarlo::testing;

// Works on the job store through the two windows of the shell: the main window supplies the files
// and operations, the Save Job sheet writes them, and the Previous Jobs window finds, renames,
// restores and deletes them. Every test starts from the same fixture of three input files, the
// first with a Skip Line operation. In the long test each step uses what the one before left
// behind, so its order matters. The job names are read from the table's model, and a new search
// shows whether a change has reached the store and not just the cell.
QStringList jobNames(PreviousJobsWindow& window) {
  QStringList names;
  const QAbstractItemModel* model = window.previousJobsWindowJobsTableView->model();
  for (int row = 0; row < model->rowCount(); ++row) names << model->index(row, JobsTableModel::JobName).data().toString();
  return names;
}

/// Types `text` into the search field and ends its editing with Return.
void search(PreviousJobsWindow& window, const QString& text) {
  window.previousJobsWindowJobsSearchField->setText(text);
  // Return makes the field emit its signals for finished editing, and `setText` alone emits none
  // of them.
  QTest::keyClick(window.previousJobsWindowJobsSearchField, Qt::Key_Return);
}

void chooseSearchType(PreviousJobsWindow& window, int index) {
  window.previousJobsWindowSearchTypeButton->setCurrentIndex(index);
  // The window listens for a choice by the user, which changing the index in code does not
  // announce, so the signal is sent by hand.
  emit window.previousJobsWindowSearchTypeButton->activated(index);
}

void selectRows(QAbstractItemView* view, std::initializer_list<int> rows) {
  // Clears first and then adds one row after another, so several rows end up selected together. An
  // empty list leaves nothing selected.
  view->selectionModel()->clearSelection();
  for (int row : rows) {
    view->selectionModel()->select(view->model()->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  }
}

// Gives the codes in pipeline order, so a comparison also notices operations that have changed
// places.
std::vector<std::int64_t> codes(const std::vector<OperationRecord>& pipeline) {
  std::vector<std::int64_t> out;
  for (const OperationRecord& record : pipeline) out.push_back(record.code());
  return out;
}

/// The visible message box shown on `window`, or null.
QMessageBox* shownMessageBox(QWidget& window) {
  for (QMessageBox* box : window.findChildren<QMessageBox*>())
    if (box->isVisible()) return box;
  return nullptr;
}

// The fixture's members exist before `SetUp` runs, and gtest makes a new fixture for each test, so
// no test sees the jobs of another.
class PreviousJobsWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The launch comes first because it creates the job store in the data folder.
    h.shell.launch({});
    JobEditor& editor = h.controller.jobEditor();
    editor.addInputFiles({fixture("people.csv"), fixture("numbers.tsv"), fixture("cities.txt")}, 0, false, false);
    // people.csv gets a Skip Line operation, as the user adds it through its window.
    editor.selectFiles(IndexSet{0});
    // The three calls go in this order: open the operation's window, put the text into that
    // window's state, and let Done store it in the selected file.
    editor.addLineOperationSkipMenuItemClicked();
    editor.operationWindows().skipLine.text = "total";
    editor.operationsWindowDoneButtonClicked(OperationWindow::SkipLine);
    // A fatal failure here keeps the test body from running, so the tests can rely on these three
    // operations.
    ASSERT_EQ(codes(h.files()[0].operations), (std::vector<std::int64_t>{op::Initial, op::SkipLine, op::Final}));
  }

  MainWindowHarness h;
  // Refers to a window owned by the shell, so it has to be declared after the harness, from which
  // it is initialised.
  PreviousJobsWindow& window = h.shell.previousJobsWindow();
};

TEST_F(PreviousJobsWindowTest, LaunchCreatesTheJobStoreInTheDataFolder) {
  EXPECT_TRUE(QFileInfo::exists(h.home.filePath(QStringLiteral("quarlo.db"))));
  EXPECT_TRUE(jobNames(window).isEmpty());
  EXPECT_TRUE(h.menus.saveJob->isVisible());
  EXPECT_EQ(h.menus.saveJob->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
  EXPECT_EQ(h.menus.previousJobs->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O));
  EXPECT_TRUE(h.menus.previousJobsWindow->isVisible());
  // The element type is spelled out because the controls have different classes, and each is
  // converted to a plain QWidget pointer.
  for (QWidget* control : std::initializer_list<QWidget*>{
           window.previousJobsWindowSearchTypeButton, window.previousJobsWindowJobsSearchField,
           window.previousJobsWindowJobsTableView, window.previousJobsWindowFilesTableView,
           window.previousJobFileWindowOperationsTableView, window.previousJobsWindowDeleteJobsButton,
           window.previousJobsWindowRestoreOperationsButton, window.saveJobWindow()->saveJobWindowJobNameComboBox,
           window.saveJobWindow()->saveButton, window.saveJobWindow()->cancelButton}) {
    EXPECT_FALSE(control->accessibleName().isEmpty()) << control->metaObject()->className();
  }
}

TEST_F(PreviousJobsWindowTest, SavesFindsRenamesRestoresAndDeletesAJob) {
  // Save Job from the main window.
  ASSERT_TRUE(h.menus.saveJob->isEnabled());
  h.menus.saveJob->trigger();
  SaveJobSheet* sheet = window.saveJobWindow();
  ASSERT_TRUE(sheet->isVisible());
  EXPECT_EQ(sheet->parentWidget(), &h.window);
  EXPECT_EQ(sheet->windowTitle(), "Save Job");
  // Window modality blocks only the parent window, and the trigger has already returned, so the
  // test can go on to click in the sheet.
  EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
  EXPECT_EQ(sheet->saveJobWindowInfoLabel->text(), "Any job with the same name will be overwritten.");
  // Done without a name, the save is refused: the label changes to the error and the sheet stays
  // usable for the next try.
  sheet->saveButton->click();
  EXPECT_EQ(sheet->saveJobWindowInfoLabel->text(), "Job name is required.");
  EXPECT_EQ(sheet->saveJobWindowInfoLabel->palette().color(QPalette::WindowText), QColor(Qt::red));
  sheet->saveJobWindowJobNameComboBox->setEditText(QStringLiteral("Monthly report"));
  sheet->saveButton->click();
  EXPECT_FALSE(sheet->isVisible());
  // The name is kept in the defaults as well as in the job itself.
  EXPECT_EQ(h.defaults.textValue("LastJobName", ""), "Monthly report");

  // Found by name and by date.
  h.menus.previousJobs->trigger();
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(jobNames(window), QStringList{"Monthly report"});
  const QModelIndex badge = window.previousJobsWindowJobsTableView->model()->index(0, JobsTableModel::JobName);
  // The job was saved from input files, so it carries no clipboard badge, and the accessible text
  // says the same in words.
  EXPECT_FALSE(badge.data(ClipboardBadgeRole).toBool());
  EXPECT_EQ(badge.data(Qt::AccessibleTextRole).toString(), "Monthly report (file job)");
  search(window, QStringLiteral("weekly"));
  EXPECT_TRUE(jobNames(window).isEmpty());
  // Capitals and a part of the name are enough: "MONTH" finds "Monthly report".
  search(window, QStringLiteral("MONTH"));
  EXPECT_EQ(jobNames(window), QStringList{"Monthly report"});
  // Index 1 searches by date and index 0 by name; the placeholder changes to show the expected
  // format.
  chooseSearchType(window, 1);
  EXPECT_EQ(window.previousJobsWindowJobsSearchField->placeholderText(), "Format: 2018-05-30");
  // The first ten characters are the date without the time, in the form of the placeholder, as in
  // 2018-05-30.
  const std::string today = DBInterface::dbStringFromDate(std::chrono::system_clock::now()).substr(0, 10);
  search(window, QString::fromStdString(today));
  EXPECT_EQ(jobNames(window), QStringList{"Monthly report"});
  const QString shownDate =
      window.previousJobsWindowJobsTableView->model()->index(0, JobsTableModel::LastSaved).data().toString();
  EXPECT_TRUE(shownDate.contains(QLatin1Char('/'))) << shownDate.toStdString() << ": the short date style";
  // No job was saved on this date, so the list has to become empty.
  search(window, QStringLiteral("2999-01-01"));
  EXPECT_TRUE(jobNames(window).isEmpty());
  chooseSearchType(window, 0);
  // An empty search lists the job again, which the following steps need in row 0.
  search(window, QString());
  ASSERT_EQ(jobNames(window), QStringList{"Monthly report"});

  // Renamed in place.
  QTableView* jobs = window.previousJobsWindowJobsTableView;
  selectRows(jobs, {0});
  const QModelIndex name = jobs->model()->index(0, JobsTableModel::JobName);
  // The cell is made current as well as selected, and `edit` then opens its editor.
  jobs->setCurrentIndex(name);
  jobs->edit(name);
  QLineEdit* editor = nullptr;
  // The view places its cell editors in the viewport. The visible line edit is the one just
  // opened.
  for (QLineEdit* candidate : jobs->viewport()->findChildren<QLineEdit*>())
    if (candidate->isVisible()) editor = candidate;
  ASSERT_NE(editor, nullptr) << "the name cell is editable";
  editor->setText(QStringLiteral("Quarterly"));
  QTest::keyClick(editor, Qt::Key_Return);
  QCoreApplication::processEvents();  // the edit is committed from the event loop
  EXPECT_EQ(jobNames(window), QStringList{"Quarterly"});
  // Searches again with a text that the old name does not contain, so the job is found only if the
  // new name was stored.
  search(window, QStringLiteral("Quarter"));
  EXPECT_EQ(jobNames(window), QStringList{"Quarterly"});

  // Restored onto two selected input files, each with its own copy.
  selectRows(h.window.filesTableView, {1, 2});
  // Selecting the job fills its list of files, and selecting a file there fills the list of
  // operations. Each level has to be chosen before the next one has rows.
  selectRows(jobs, {0});
  ASSERT_EQ(window.previousJobsWindowFilesTableView->model()->rowCount(), 3);
  EXPECT_EQ(window.previousJobsWindowFilesTableView->model()->index(0, 0).data().toString(), "people.csv");
  selectRows(window.previousJobsWindowFilesTableView, {0});
  EXPECT_EQ(window.previousJobFileWindowOperationsTableView->model()->rowCount(), 3);
  EXPECT_EQ(window.previousJobFileWindowOperationsTableView->model()->index(1, 0).data().toString(), "Skip Line");
  ASSERT_TRUE(window.previousJobsWindowRestoreOperationsButton->isEnabled());
  EXPECT_EQ(window.previousJobsWindowRestoreOperationsButton->text(), "Restore Operations");
  window.previousJobsWindowRestoreOperationsButton->click();
  // Rows 1 and 2 of the main window were selected, so both files take over the pipeline of
  // people.csv with its settings, such as the text "total".
  for (std::size_t file : {1u, 2u}) {
    ASSERT_EQ(codes(h.files()[file].operations), (std::vector<std::int64_t>{op::Initial, op::SkipLine, op::Final}));
    EXPECT_EQ(h.files()[file].operations[1].textValue(RecordKey::Arg1), "total");
  }
  // Only file 1 is selected now and gets a Trim Line operation. File 2 must keep its three
  // operations, which shows that the two do not share one pipeline.
  selectRows(h.window.filesTableView, {1});
  JobEditor& editor1 = h.controller.jobEditor();
  editor1.addLineOperationTrimMenuItemClicked();
  editor1.operationsWindowDoneButtonClicked(OperationWindow::TrimLine);
  EXPECT_EQ(codes(h.files()[1].operations), (std::vector<std::int64_t>{op::Initial, op::SkipLine, op::TrimLine, op::Final}));
  EXPECT_EQ(codes(h.files()[2].operations), (std::vector<std::int64_t>{op::Initial, op::SkipLine, op::Final}));

  // Deleted after the confirmation.
  selectRows(jobs, {0});
  ASSERT_TRUE(window.previousJobsWindowDeleteJobsButton->isEnabled());
  window.previousJobsWindowDeleteJobsButton->click();
  QMessageBox* confirmation = shownMessageBox(window);
  ASSERT_NE(confirmation, nullptr);
  EXPECT_EQ(confirmation->text(), "Delete the selected jobs?");
  QAbstractButton* cancel = nullptr;
  QAbstractButton* remove = nullptr;
  // The conditional picks the variable to assign: the button named Delete goes to `remove` and the
  // other one to `cancel`. Both are asserted, so a box that lacks either of them fails.
  for (QAbstractButton* button : confirmation->buttons()) (button->text() == "Delete" ? remove : cancel) = button;
  ASSERT_NE(remove, nullptr);
  ASSERT_NE(cancel, nullptr);
  remove->click();
  // Lets the events queued by the confirmation run before the list is read.
  QCoreApplication::processEvents();
  EXPECT_TRUE(jobNames(window).isEmpty());
  // Asks the store anew, so the job is seen to be gone from it and not merely from the table.
  search(window, QString());
  EXPECT_TRUE(jobNames(window).isEmpty());
  EXPECT_FALSE(window.previousJobsWindowDeleteJobsButton->isEnabled());
}

TEST_F(PreviousJobsWindowTest, AJobSavedByTheCommandLineRunnerAppearsAfterTheRefresh) {
  h.menus.previousJobs->trigger();
  ASSERT_TRUE(jobNames(window).isEmpty());
  const QString jobFile = h.home.filePath(QStringLiteral("job.json"));
  // The temporary stream is destroyed at the end of this statement, which closes the file before
  // the command line program reads it.
  std::ofstream(jobFile.toStdString())
      << R"({"inputFiles": [{"FilePath": ")" << fixture("people.csv")
      << R"(", "FileName": "people.csv", "Operations": [{"Code": 101}, {"Code": 901}]}]})";
  QProcess cli;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // The program inherits the environment except for this variable, which points it to the
  // harness's data folder, so both use the same job store.
  environment.insert(QStringLiteral("QUARLO_HOME"), h.home.path());
  cli.setProcessEnvironment(environment);
  // The arguments are passed as a list, so the job name with its spaces arrives as one argument.
  cli.start(QStringLiteral(QUARLO_BINARY_DIR "/src/cli/quarlo-cli"), {"jobs", "save", "From the command line", jobFile});
  // Waits up to 20 seconds. It also gives false if the program could not be started, and the exit
  // code is read only after this.
  ASSERT_TRUE(cli.waitForFinished(20000));
  ASSERT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();

  EXPECT_TRUE(jobNames(window).isEmpty()) << "nothing is read until the window is refreshed";
  h.menus.previousJobsWindow->trigger();
  EXPECT_EQ(jobNames(window), QStringList{"From the command line"});
}

TEST_F(PreviousJobsWindowTest, SaveJobIsDisabledWithoutInputFilesInTheMainWindow) {
  h.window.filesTableView->selectAll();
  // All three files were selected, so the list is empty afterwards.
  h.controller.jobEditor().removeSelectedInputFilesMenuItemClicked();
  // The menu's state is computed on demand, so it is brought up to date before it is read. Saved
  // jobs can still be opened with no input file in the list.
  h.shell.validateMenuItems();
  EXPECT_FALSE(h.menus.saveJob->isEnabled());
  EXPECT_TRUE(h.menus.previousJobs->isEnabled());
}

}  // namespace
}  // namespace quarlo
