// Run control: the checks before a run, every way the output folder can fail, a run on its
// own thread from start to status line, stopping, the end-of-run preferences, the folder and
// log commands, and which menu commands a run disables.
#include <gtest/gtest.h>

#include <fstream>

#include "FakeMainWindowView.h"
#include "support/RecordBuilders.h"
#include "editor/MainWindowDefaults.h"
#include "model/Bookmark.h"
#include "model/OperationCode.h"

namespace quarlo {
namespace {

using testing::Alert;
using testing::MainWindowHarness;
using testing::record;

// Google Test builds a new fixture for each test, so h starts with an empty file list and no
// remembered folder. input and output stay empty until prepareJob or the test itself sets them;
// tests that loop over cases make a harness per case instead and leave h alone.
class RunControlTest : public ::testing::Test {
 protected:
  /// Adds "in.csv" and selects it; the output folder "out" is made and remembered.
  void prepareJob(const std::string& contents = "a,b\nc,d\n") {
    // The order matters: the folder has to exist before the bookmark is made from it, because the
    // last line dereferences the bookmark's data without a check.
    input = h.writeFile("in.csv", contents);
    h.editor().addInputFiles({input}, 0, true, false);
    output = (h.scratch / "out").string();
    std::filesystem::create_directory(output);
    h.defaults.setText(keys::OutputFolderBookmark, *bookmark::create(output).data);
  }

  MainWindowHarness h;
  std::string input;
  std::string output;
};

// The press must be refused before a job starts, so the sheet is the only trace and runningJob
// stays false.
TEST_F(RunControlTest, AnEmptyListShowsTheAddFileSheet) {
  h.run().runButtonPressed();
  // ASSERT rather than EXPECT, since the lines below index the first alert and must not be reached
  // with an empty list.
  ASSERT_EQ(h.view.alerts.size(), 1u);
  EXPECT_EQ(h.view.alerts[0].message, "Add at least one input file.");
  EXPECT_EQ(h.view.alerts[0].text,
            "You can either press the Add... button at the bottom of the Input Files list on the left, or drag "
            "and drop text files from the file manager into the Input Files list.");
  EXPECT_TRUE(h.view.alerts[0].sheet);
  EXPECT_FALSE(h.delegate.context().runningJob.load());
}

// Three kinds are doubled but only two are reported: Skip Line may occur more than once. Each
// refused kind gives one line with the file's name, however many records of it there are.
TEST_F(RunControlTest, SingleUseOperationsTwiceAreRefusedWithOneTextPerKind) {
  prepareJob();
  std::vector<OperationRecord>& pipeline = h.files()[0].operations;
  // Inserting at begin() + 1 leaves the first record in its place. Rearrange Columns is the first
  // kind met, yet the expected text names Join Lines first, whose second record also comes
  // earlier.
  pipeline.insert(pipeline.begin() + 1, {record(op::RearrangeColumns), record(op::JoinLines), record(op::JoinLines),
                                         record(op::RearrangeColumns), record(op::SkipLine), record(op::SkipLine)});
  // Copied after the insert, so this record carries the same doubled operations. If files without
  // a name were checked too, the text expected below would have further lines.
  InputFileRecord nameless = h.files()[0];
  nameless.fileName.reset();  // takes no part in the test
  h.files().push_back(nameless);
  h.run().runButtonPressed();
  ASSERT_EQ(h.view.alerts.size(), 1u);
  EXPECT_EQ(h.view.alerts[0], (Alert{"Invalid Operations",
                                     "in.csv: Only one Join Lines operation is allowed.\n"
                                     "in.csv: Only one Rearrange Columns operation is allowed.",
                                     true}));
  EXPECT_FALSE(h.delegate.context().runningJob.load());
}

// Two presses are needed. The first finds no bookmark and opens the panel; answering it only
// stores the folder. Had the answer started a run by itself, the second press would have been a
// stop request and the status could not be "Job completed."
TEST_F(RunControlTest, WithoutAFolderRunAsksForOneAndTheNextRunWritesTheOutput) {
  input = h.writeFile("in.csv", "a,b\n");
  h.editor().addInputFiles({input}, 0, true, false);
  h.run().runButtonPressed();
  EXPECT_FALSE(h.delegate.context().runningJob.load());
  ASSERT_EQ(h.view.openPanels.size(), 1u);
  EXPECT_EQ(h.view.openPanels[0].title, "Select Output Folder");
  EXPECT_TRUE(h.view.openPanels[0].canChooseDirectories);
  EXPECT_FALSE(h.view.openPanels[0].canChooseFiles);
  EXPECT_TRUE(h.view.alerts.empty()) << "no folder yet is no error";
  output = (h.scratch / "chosen").string();
  std::filesystem::create_directory(output);
  h.view.answerOpenPanel(std::vector<std::string>{output});
  ASSERT_TRUE(h.defaults.object(keys::OutputFolderBookmark));

  h.run().runButtonPressed();
  // The state between the press and waitForRun can be checked without a race: the run needs this
  // thread to serve its first file, and this thread does not do so before waitForRun.
  EXPECT_TRUE(h.delegate.context().runningJob.load());
  EXPECT_EQ(h.view.runButtonTitle, "Stop");
  EXPECT_FALSE(h.view.filesTableEnabled);
  EXPECT_TRUE(h.view.progressVisible);
  h.waitForRun();

  // The pipeline a newly added file gets quotes the fields, and the line feed that ends the input
  // does not come back in the output.
  EXPECT_EQ(testing::readWholeFile(output + "/in.csv"), "\"a\",\"b\"");
  EXPECT_EQ(h.view.statusText, "Job completed.");
  EXPECT_EQ(h.view.statusType, 0);
  EXPECT_EQ(h.view.runButtonTitle, "Run Job");
  EXPECT_TRUE(h.view.filesTableEnabled);
  EXPECT_FALSE(h.view.progressVisible);
  // front() and back() need at least one value. Only the two ends are fixed, so the number of
  // steps between 0 and 100 is free to change.
  ASSERT_FALSE(h.view.progressValues.empty());
  EXPECT_EQ(h.view.progressValues.front(), 0);
  EXPECT_EQ(h.view.progressValues.back(), 100);
  EXPECT_EQ(h.view.revealed, (std::vector<std::vector<std::string>>{{output + "/in.csv"}}));
}

// Each case stores a bookmark, spoils it or its folder, and presses Run. The press must give one
// error sheet and no job; the folder panel may open only once that sheet is dismissed.
TEST_F(RunControlTest, EveryOutputFolderFailureShowsAnErrorSheetAndTheFolderPanel) {
  struct Case {
    const char* name;
    std::function<nlohmann::json(const std::string& folder)> bookmark;  // made with the folder present
    std::function<void(const std::string& folder)> afterwards;
    std::string expectedStart;  // the sheet's text starts so
  };
  // Makes a good bookmark of the folder while it exists, so that the failure comes from what the
  // case's afterwards step does to the folder.
  const auto made = [](const std::string& folder) { return nlohmann::json(*bookmark::create(folder).data); };
  // The first case stores a number where text is expected, the second a text that does not
  // resolve, and the last two a good bookmark whose folder then changes. "{}" stands for the
  // folder's path, known only once the harness exists. The texts break off at "[" because what
  // follows is not compared.
  const Case cases[] = {
      {"not bookmark data", [](const std::string&) { return nlohmann::json(12); }, nullptr,
       "Output folder bookmark URL was invalid"},
      {"a text that is no bookmark", [](const std::string&) { return nlohmann::json("garbage"); }, nullptr,
       "Invalid bookmark URL to folder ["},
      {"folder deleted", made, [](const std::string& folder) { std::filesystem::remove(folder); },
       "Output folder does not exist \"{}\" ["},
      {"replaced by a file", made,
       [](const std::string& folder) {
         // remove deletes a folder only when it is empty, which holds here as no run has written
         // into it. The file then takes over the very path the bookmark was made from.
         std::filesystem::remove(folder);
         std::ofstream(folder) << "x";
       },
       "Output URL is not a folder \"{}\" ["},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A harness per case lets the counts of alerts and panels start at zero each time.
    MainWindowHarness fresh;
    fresh.editor().addInputFiles({fresh.writeFile("in.csv", "a\n")}, 0, true, false);
    const std::string folder = (fresh.scratch / "out").string();
    std::filesystem::create_directory(folder);
    fresh.defaults.setObject(keys::OutputFolderBookmark, c.bookmark(folder));
    // The first two cases pass nullptr, which gives an empty std::function; calling that would
    // throw.
    if (c.afterwards) c.afterwards(folder);
    fresh.run().runButtonPressed();

    EXPECT_FALSE(fresh.delegate.context().runningJob.load());
    ASSERT_EQ(fresh.view.alerts.size(), 1u);
    EXPECT_EQ(fresh.view.alerts[0].message, "Error");
    EXPECT_TRUE(fresh.view.alerts[0].sheet);
    std::string expected = c.expectedStart;
    // The 2 is the length of "{}". Expected texts without the placeholder, such as the one for the
    // number 12, are left as they are.
    if (const std::size_t at = expected.find("{}"); at != std::string::npos) expected.replace(at, 2, folder);
    // A missing text becomes an empty string and substr stops at the end of a short one, so a
    // wrong sheet fails the comparison instead of throwing.
    EXPECT_EQ(fresh.view.alerts[0].text.value_or("").substr(0, expected.size()), expected);
    EXPECT_TRUE(fresh.view.openPanels.empty()) << "the sheet is read before the folder panel hides it";
    fresh.view.dismissSheet();
    EXPECT_EQ(fresh.view.openPanels.size(), 1u) << "the folder panel follows";

    // Show Output Folder meets the same problem, as a log warning and without a panel.
    fresh.run().showOutputFolderMenuItemClicked();
    // The log's last entry must be the same full text as the sheet's, including the part after "["
    // that the prefix comparison left out. The panel and alert counts stay at one, both left over
    // from the press above.
    EXPECT_EQ(fresh.logTexts().back(), *fresh.view.alerts[0].text);
    EXPECT_EQ(fresh.view.openPanels.size(), 1u);
    EXPECT_EQ(fresh.view.alerts.size(), 1u);
  }
}

// A bookmark whose path now leads to a different folder is no error: the run goes on without an
// alert, writes into the folder now at that path and stores a fresh bookmark.
TEST_F(RunControlTest, AStaleFolderBookmarkIsMadeAnewAndTheRunGoesOn) {
  prepareJob();
  const std::string old = h.defaults.textValue(keys::OutputFolderBookmark, "");
  const std::filesystem::path other = h.scratch / "other";
  std::filesystem::create_directory(other);  // made while the first exists: another inode
  std::filesystem::remove(output);
  // Moving a folder that already existed into place matters: one created after the removal could
  // be given the freed inode number and pass for the old folder.
  std::filesystem::rename(other, output);
  h.run().runButtonPressed();
  EXPECT_TRUE(h.view.alerts.empty());
  h.waitForRun();
  // Two checks, because a changed text alone would not show that the new bookmark fits the folder
  // now in place.
  EXPECT_NE(h.defaults.textValue(keys::OutputFolderBookmark, ""), old);
  EXPECT_FALSE(bookmark::resolve(h.defaults.textValue(keys::OutputFolderBookmark, "")).stale);
  EXPECT_TRUE(std::filesystem::exists(output + "/in.csv"));
}

// The same button starts and stops. The second press sets the stop request and leaves the job to
// end by itself, which it does within waitForRun.
TEST_F(RunControlTest, RunWhileRunningOnlyRequestsTheStop) {
  prepareJob();
  h.run().runButtonPressed();
  ASSERT_TRUE(h.delegate.context().runningJob.load());
  // The run cannot take its first file before the owning thread serves it, so the stop
  // lands before any file is read.
  h.run().runButtonPressed();
  EXPECT_TRUE(h.delegate.context().stopJob.requested());
  h.waitForRun();
  EXPECT_EQ(h.view.statusText, "Job stopped by user");
  EXPECT_FALSE(std::filesystem::exists(output + "/in.csv"));
}

TEST_F(RunControlTest, APreviewDuringARunLeavesTheStopRequestAndTheLogFlags) {
  prepareJob();
  h.run().runButtonPressed();
  h.run().runButtonPressed();  // stop requested
  // Pipelines stay editable while a job runs; each edit runs a preview.
  h.editor().addLineOperationTrimMenuItemClicked();
  // Done triggers a preview on this thread while the job still waits with its stop request set. If
  // the preview reset that shared request, the job would go on and end as completed.
  h.editor().operationsWindowDoneButtonClicked(OperationWindow::TrimLine);
  EXPECT_TRUE(h.delegate.context().stopJob.requested());
  h.waitForRun();
  EXPECT_EQ(h.view.statusText, "Job stopped by user");
}

// One bad file among two must not end the job: the good file's output is still written, while the
// status turns to type 2 and points to the log.
TEST_F(RunControlTest, AWarningOrErrorMakesTheStatusRedWithIssues) {
  prepareJob();
  // A second input file that cannot be opened: an error entry, the run goes on.
  InputFileRecord missing = h.files()[0];
  missing.filePath = (h.scratch / "missing.csv").string();
  missing.fileName = "missing.csv";
  // The last record's Arg4 names the output file. The copied record still says in.csv, so it gets
  // a name of its own to keep the two files from claiming the same output.
  missing.operations.back().set(RecordKey::Arg4, "missing.csv");
  h.files().push_back(missing);
  h.run().runButtonPressed();
  h.waitForRun();
  // The end-of-run preview comes before the status: it must not hide the run's error.
  EXPECT_EQ(h.view.statusText, "Job completed with issues. Check the log file.");
  EXPECT_EQ(h.view.statusType, 2);
  EXPECT_TRUE(std::filesystem::exists(output + "/in.csv"));
}

// Each case sets the three preferences before the run, since they are applied when it ends, and
// then looks at what the view was asked to reveal, open or terminate.
TEST_F(RunControlTest, EndOfRunPreferences) {
  struct Case {
    const char* name;
    bool fromDesktop;
    bool dontReveal;
    bool openLog;
    bool quit;
    bool expectReveal;
    bool expectLogOpened;
    int expectTerminate;
  };
  // The last two cases differ only in how the file arrived: with the quit preference set, the
  // count of terminate requests is 0 for a file added in the window and 1 for one handed over by
  // the desktop.
  const Case cases[] = {
      {"defaults", false, false, false, false, true, false, 0},
      {"don't reveal, open the log", false, true, true, false, false, true, 0},
      {"quit, but not handed over by the desktop", false, false, false, true, true, false, 0},
      {"quit after desktop files", true, false, false, true, true, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MainWindowHarness fresh;
    const std::string in = fresh.writeFile("in.csv", "a\n");
    if (c.fromDesktop) {
      // This is the way in for files from the desktop; the other branch adds the same file as the
      // window does. Everything after the branch is the same for both.
      fresh.editor().application({in});
    } else {
      fresh.editor().addInputFiles({in}, 0, true, false);
    }
    const std::string folder = (fresh.scratch / "out").string();
    std::filesystem::create_directory(folder);
    fresh.defaults.setText(keys::OutputFolderBookmark, *bookmark::create(folder).data);
    fresh.defaults.setBool(keys::DontOpenOutputFolderAfterComplete, c.dontReveal);
    fresh.defaults.setBool(keys::OpenLastLogAfterComplete, c.openLog);
    fresh.defaults.setBool(keys::QuitAfterComplete, c.quit);
    fresh.run().runButtonPressed();
    fresh.waitForRun();
    EXPECT_EQ(!fresh.view.revealed.empty(), c.expectReveal);
    // The whole list is compared, so the log has to be opened exactly once and nothing else along
    // with it.
    EXPECT_EQ(fresh.view.opened,
              c.expectLogOpened ? std::vector<std::string>{(fresh.scratch / "Log" / "LastLog.txt").string()}
                                : std::vector<std::string>{});
    EXPECT_EQ(fresh.view.terminateRequests, c.expectTerminate);
  }
}

// Three answers give two alerts: a cancelled panel (nullopt) is silent, an empty selection says
// that nothing was selected, and a path that does not exist fails when its bookmark is made. None
// of them may leave a bookmark in the defaults.
TEST_F(RunControlTest, SelectOutputFolderPanelOutcomes) {
  h.run().selectOutputFolderMenuItemClicked();
  h.view.answerOpenPanel(std::nullopt);
  h.run().selectOutputFolder();
  h.view.answerOpenPanel(std::vector<std::string>{});
  h.run().selectOutputFolder();
  h.view.answerOpenPanel(std::vector<std::string>{(h.scratch / "nowhere").string()});
  ASSERT_EQ(h.view.alerts.size(), 2u);
  EXPECT_EQ(h.view.alerts[0], (Alert{"Nothing selected", std::nullopt, false}));
  EXPECT_EQ(h.view.alerts[1].message, "Error invalid bookmark to folder");
  EXPECT_FALSE(h.view.alerts[1].sheet);
  EXPECT_FALSE(h.defaults.object(keys::OutputFolderBookmark));
}

TEST_F(RunControlTest, ShowOutputFolderRevealsTheRememberedFolder) {
  h.run().showOutputFolderMenuItemClicked();
  EXPECT_TRUE(h.view.revealed.empty()) << "no folder remembered";
  prepareJob();
  // Counted after prepareJob, so the comparison covers the command alone: folder access opened to
  // reveal the folder has to be closed again by the time it returns.
  const std::size_t accessBefore = bookmark::openAccessCount();
  h.run().showOutputFolderMenuItemClicked();
  EXPECT_EQ(h.view.revealed, (std::vector<std::vector<std::string>>{{output}}));
  EXPECT_EQ(bookmark::openAccessCount(), accessBefore);
}

// The command is tried with the log path missing, then a folder, then a file. Only the last may
// reach the desktop; the first two each give an alert that is not a sheet.
TEST_F(RunControlTest, OpenLastLogNeedsAFileThatIsNoFolder) {
  const std::filesystem::path log = h.scratch / "Log" / "LastLog.txt";
  h.run().openLastLogFileMenuItemClicked();
  // This makes LastLog.txt itself a folder, along with its parent Log.
  std::filesystem::create_directories(log);
  h.run().openLastLogFileMenuItemClicked();
  // Removes only the folder named LastLog.txt. Log stays, and the stream below needs it, as it
  // cannot create parent folders. The stream is a temporary, so the file is written and closed
  // before the command runs.
  std::filesystem::remove(log);
  std::ofstream(log) << "entry\n";
  h.run().openLastLogFileMenuItemClicked();
  EXPECT_EQ(h.view.alerts, (std::vector<Alert>{{"Last log file does not exist yet", std::nullopt, false},
                                               {"Last log file should not be a folder", std::nullopt, false}}));
  EXPECT_EQ(h.view.opened, (std::vector<std::string>{log.string()}));
  EXPECT_EQ(h.view.statusText, "");

  // From here the view refuses to open anything. The path is still good, so the failure goes to
  // the status line and not to an alert.
  h.view.desktopCanOpen = false;  // no application for text files
  h.run().openLastLogFileMenuItemClicked();
  EXPECT_EQ(h.view.statusText, "Could not open \"" + log.string() + "\".");
  EXPECT_EQ(h.view.statusType, 2);
}

TEST_F(RunControlTest, ShowOutputFolderSaysWhenTheDesktopCannotShowIt) {
  prepareJob();
  h.view.desktopCanOpen = false;
  h.run().showOutputFolderMenuItemClicked();
  EXPECT_EQ(h.view.statusText, "Could not open \"" + output + "\".");
  EXPECT_EQ(h.view.statusType, 2);
  // Folder access has to be given back on the failing path as well.
  EXPECT_EQ(bookmark::openAccessCount(), 0u);
}

TEST_F(RunControlTest, StatusLineAndClearLog) {
  h.run().updateStatusLabel("Problem", 1);
  EXPECT_EQ(h.view.statusType, 1);
  EXPECT_TRUE(h.view.statusClearButtonVisible);
  h.run().clearStatusLabelButtonClicked();
  EXPECT_EQ(h.view.statusText, "");
  EXPECT_FALSE(h.view.statusClearButtonVisible);

  prepareJob();
  // Without entries beforehand, the empty log after the command would prove nothing. They come
  // from prepareJob.
  ASSERT_FALSE(h.logTexts().empty());
  h.run().clearLogMenuItemClicked();
  EXPECT_TRUE(h.logTexts().empty());
}

// Whether a command is enabled depends on the key window, on a running job and on there being
// something to work on. The table covers the first two with a file and log entries present; the
// empty harness at the end covers the third.
TEST_F(RunControlTest, MenuCommandsWhileIdleAndWhileAJobRuns) {
  struct Case {
    MenuCommand command;
    KeyWindow key;
    bool idle;
    bool running;
  };
  // The last two values are the expected answers when idle and when running. Save Job, for
  // example, is off during a job with the main window key but stays on with Clipboard Data key,
  // and Other is on in both states.
  const Case cases[] = {
      {MenuCommand::AddInputFile, KeyWindow::Main, true, false},
      {MenuCommand::AddInputFile, KeyWindow::ClipboardData, false, false},
      {MenuCommand::RemoveSelectedInputFiles, KeyWindow::Main, true, false},
      {MenuCommand::Run, KeyWindow::Main, true, false},
      {MenuCommand::Run, KeyWindow::PreviousJobs, false, false},
      {MenuCommand::SaveJob, KeyWindow::Main, true, false},
      {MenuCommand::SaveJob, KeyWindow::ClipboardData, true, true},
      {MenuCommand::AddInputFile, KeyWindow::Preferences, false, false},
      {MenuCommand::SaveJob, KeyWindow::Preferences, false, false},
      {MenuCommand::ClearLog, KeyWindow::Preferences, true, false},
      {MenuCommand::ClearLog, KeyWindow::None, true, false},
      {MenuCommand::Other, KeyWindow::None, true, true},
  };
  prepareJob();  // one file, selected, and log entries
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << static_cast<int>(c.command) << " key " << static_cast<int>(c.key));
    // The flag is set by hand and no job thread exists, so each case can be asked in both states
    // without waiting for anything.
    h.delegate.context().runningJob.store(false);
    EXPECT_EQ(h.delegate.validateMenuItem(c.command, c.key), c.idle);
    h.delegate.context().runningJob.store(true);
    EXPECT_EQ(h.delegate.validateMenuItem(c.command, c.key), c.running);
  }
  // Put back by hand, as there is no job whose end would clear the flag.
  h.delegate.context().runningJob.store(false);

  // No files and no log entries: commands that the table allows in the idle main window must be
  // off here.
  MainWindowHarness empty;
  for (MenuCommand command : {MenuCommand::Run, MenuCommand::SaveJob, MenuCommand::RemoveSelectedInputFiles,
                              MenuCommand::ClearLog}) {
    EXPECT_FALSE(empty.delegate.validateMenuItem(command, KeyWindow::Main)) << static_cast<int>(command);
  }
}

}  // namespace
}  // namespace quarlo
