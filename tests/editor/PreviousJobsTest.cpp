// Saving file jobs and working with them in the Previous Jobs window, through the controller
// over a real job store: the Save Job sheet's rules, searching, the selection that drives the
// files and operations, renaming, deleting, restoring onto the main window's files, and the
// store's failures as the user sees them.
#include <fstream>
#include <functional>

#include "PreviousJobsHarness.h"
#include "editor/SavedFileDetails.h"

namespace quarlo {
namespace {

using testing::Alert;
using testing::PreviousJobsTest;
using testing::storedForm;

// One sheet is walked through its whole life: opened with the remembered name, refused for an
// empty name, saved under a new one, then reopened to see that the new name took the old one's
// place.
TEST_F(PreviousJobsTest, SaveJobSavesTheInputFilesUnderTheNameAndRemembersIt) {
  // Seeds the name an earlier save would have left, so the sheet has something other than an empty
  // field to open with.
  h.defaults.setText("LastJobName", "Weekly");
  addFiles({"a.csv", "b.csv"});
  addSkipLine(1, "total");
  jobs().saveJobMenuItemClicked(SaveJobSheetParent::MainWindow);
  EXPECT_EQ(view.saveJobSheet, SaveJobSheetParent::MainWindow);
  EXPECT_EQ(view.saveJobName, "Weekly");
  EXPECT_EQ(view.saveJobInfo, "Any job with the same name will be overwritten.");
  EXPECT_FALSE(view.saveJobInfoRed);

  // An empty name is refused by turning the sheet's own information text red. No alert is raised
  // for it, which the check for empty alerts further down relies on.
  jobs().saveJobWindowSaveButtonClicked("");
  EXPECT_EQ(view.saveJobInfo, "Job name is required.");
  EXPECT_TRUE(view.saveJobInfoRed);
  EXPECT_TRUE(view.saveJobSheet) << "the sheet stays open";

  jobs().saveJobWindowSaveButtonClicked("Monthly");
  EXPECT_FALSE(view.saveJobSheet);
  EXPECT_EQ(h.defaults.textValue("LastJobName", ""), "Monthly");
  // The test never asks for a refresh itself, so the list can hold the new job just because the
  // save reloaded it.
  EXPECT_EQ(listedNames(), std::vector<std::string>{"Monthly"}) << "the window was refreshed";
  // raw returns the columns of the one row as separate strings, here reserved followed by flags. A
  // second job would add two more strings and fail the comparison.
  EXPECT_EQ(raw("select reserved, flags from jobs"), (std::vector<std::string>{"0", "8192"}));
  // The skip line was added to the second file alone, so exactly one such record may be stored. A
  // count of 2 would mean that the files' operations were mixed up.
  EXPECT_EQ(raw("select count(*) from operations where code = 201 and arg1 = 'total'"), std::vector<std::string>{"1"});
  EXPECT_TRUE(view.alerts.empty());

  jobs().saveJobMenuItemClicked(SaveJobSheetParent::MainWindow);
  EXPECT_EQ(view.saveJobName, "Monthly");
  jobs().saveJobWindowCancelButtonClicked();
  EXPECT_FALSE(view.saveJobSheet);
}

// The name is remembered after the store has accepted the job, not when the button is clicked.
// Otherwise the next sheet would offer a name under which nothing was saved.
TEST_F(PreviousJobsTest, AStoreThatRefusesWritesKeepsTheSheetOpen) {
  addFiles({"a.csv"});
  // The trigger makes the insert fail inside the database, with no need to change file
  // permissions. Its message is not what the sheet shows: the user gets a general sentence
  // instead.
  raw("create trigger refuse before insert on jobs begin select raise(abort, 'attempt to write a readonly database'); end");
  jobs().saveJobMenuItemClicked(SaveJobSheetParent::MainWindow);
  jobs().saveJobWindowSaveButtonClicked("Monthly");
  EXPECT_EQ(view.saveJobInfo, "Could not save the job.");
  EXPECT_TRUE(view.saveJobInfoRed);
  EXPECT_TRUE(view.saveJobSheet);
  EXPECT_EQ(h.defaults.object("LastJobName"), std::nullopt);
}

// The alert at launch says what is in the way, so that the user can find and mend it.
TEST_F(PreviousJobsTest, AStoreThatCannotBeOpenedIsReportedAtLaunchAndOnEveryRead) {
  // Each case damages the store's path in its own way and gives the text expected after the quoted
  // path in the alert.
  struct Case {
    const char* name;
    std::function<void(const std::filesystem::path&)> plant;
    std::string problem;  // after the store's path in quotes
  };
  const std::vector<Case> cases = {
      {"a file that is not a database",
       [](const std::filesystem::path& at) {
         std::ofstream(at, std::ios::trunc) << "these are not the bytes of a database, and there are enough of them\n";
       },
       ": file is not a database"},
      {"a folder in the store's place",
       [](const std::filesystem::path& at) {
         // A directory cannot be created where a file already stands, so the file that the
         // previous case filled with text has to go first.
         std::filesystem::remove(at);
         std::filesystem::create_directory(at);
       },
       " is a folder, not a jobs database."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.plant(dbFile());
    // Both cases share one view, so alerts left by the first would otherwise be counted against
    // the second.
    view.alerts.clear();
    jobs().setupDatabase();
    jobs().updatePreviousJobsWindowTables();
    const std::string problem = "\"" + dbFile().string() + "\"" + c.problem;
    // The two calls report separately and in this order: setting up names the path and the
    // problem, while the read that follows gives a title with no details.
    EXPECT_EQ(view.alerts, (std::vector<Alert>{{"Could not setup jobs database", problem, false},
                                               {"Error getting previous jobs from database", std::nullopt, false}}));
    // A failed read leaves an empty list, not the rows of some earlier read.
    EXPECT_EQ(jobs().jobsCount(), 0u);
  }
}

// For each case the search type is chosen first, which sets the placeholder and moves the focus,
// and the text is then applied when editing ends.
TEST_F(PreviousJobsTest, SearchesByNameOrByDateWhenTheFieldEndsEditing) {
  addFiles({"a.csv"});
  // Jobs are saved one second apart in this order, so Monthly sales is the oldest of the three and
  // 100% done the newest. The expected lists below depend on that, because the window lists the
  // newest first.
  for (const char* name : {"Monthly sales", "Weekly", "100% done"}) saveFromMainWindow(name);
  // Dated 2018-05-30 14:02:11 .. 13 -0400; a fourth job is planted from another day.
  raw("insert into jobs (name, date_last_saved, flags, reserved) values ('Old', '2017-01-02 10:00:00 -0500', 8192, '0')");
  jobs().updatePreviousJobsWindowTables();
  EXPECT_EQ(listedNames(), (std::vector<std::string>{"100% done", "Weekly", "Monthly sales", "Old"}));

  // The tag picks what is searched: 1 the job name, 2 the saved date, 3 the files in the job. The
  // names are given in the order the window must list them.
  struct Case {
    std::int64_t tag;
    const char* text;
    std::vector<std::string> names;
    const char* placeholder;
  };
  // A date search keeps jobs saved from that moment on. With 14:02:12 it keeps Weekly (second 12)
  // and 100% done (second 13) and drops Monthly sales (second 11), and 2019 matches nothing. Names
  // match in any letter case and anywhere in the name, and an empty text brings back the whole
  // list, Old included.
  const Case cases[] = {
      {1, "ly", {"Weekly", "Monthly sales"}, "Job name"},
      {1, "SALES", {"Monthly sales"}, "Job name"},
      {1, "0%d", {"100% done"}, "Job name"},  // % stays a wildcard
      {3, "week", {"Weekly"}, "Files in job"},  // searches job names too
      {2, "2018-05-30", {"100% done", "Weekly", "Monthly sales"}, "Format: 2018-05-30"},
      {2, "2018-05-30 14:02:12", {"100% done", "Weekly"}, "Format: 2018-05-30"},
      {2, "2019", {}, "Format: 2018-05-30"},
      {1, "", {"100% done", "Weekly", "Monthly sales", "Old"}, "Job name"},
  };
  for (const Case& c : cases) {
    view.searchType = c.tag;
    // Cleared before each case, so that the focus seen afterwards must come from this change of
    // the search type and not from the one before.
    view.searchFieldFocused = false;
    jobs().previousJobsWindowSearchTypePopUpChanged();
    EXPECT_EQ(view.placeholder, c.placeholder);
    EXPECT_TRUE(view.searchFieldFocused);
    view.searchText = c.text;
    jobs().controlTextShouldEndEditing();
    EXPECT_EQ(listedNames(), c.names) << c.tag << " " << c.text;
  }
  EXPECT_TRUE(view.alerts.empty());
}

TEST_F(PreviousJobsTest, TheJobsTableShowsTheSavedDateInTheShortStyles) {
  addFiles({"a.csv"});
  saveFromMainWindow("Monthly");
  // A date that cannot be parsed must give an empty cell and leave the rest of the table usable,
  // so a row with plain text as its date is planted beside a good one.
  raw("insert into jobs (name, date_last_saved, flags) values ('Garbled', 'yesterday', 8192)");
  jobs().updatePreviousJobsWindowTables();
  // The stored 14:02:11 is shown without its seconds as 2:02 PM. The character before PM is a
  // narrow no-break space, so an ordinary space in the expected text would not match.
  EXPECT_EQ(jobs().jobDateText(rowNamed("Monthly")), "5/30/18, 2:02\u202FPM");
  EXPECT_EQ(jobs().jobDateText(rowNamed("Garbled")), "");
}

// Selections cascade: choosing a job loads its files and clears the operations, and choosing a
// file loads that file's operations. The steps run on one window in sequence, so each starts from
// the selection the previous one left.
TEST_F(PreviousJobsTest, SelectingAJobShowsItsFilesAndSelectingAFileItsOperations) {
  const std::vector<std::string> paths = addFiles({"a.csv", "b.csv"});
  addSkipLine(1, "total");
  saveFromMainWindow("Monthly");
  // The second job is there for the selection of two rows further down. Being newer it takes row
  // 0, which puts Monthly at row 1.
  saveFromMainWindow("Weekly");
  EXPECT_FALSE(view.deleteEnabled);

  selectJob("Monthly");
  ASSERT_EQ(jobs().previousJobFilesArray().size(), 2u);
  EXPECT_EQ(jobs().previousJobFilesArray()[1].filePath, paths[1]);
  EXPECT_EQ(view.filePathLabel, "");
  EXPECT_TRUE(view.deleteEnabled);
  EXPECT_TRUE(jobs().previousJobFileOperationsArray().empty()) << "no file is selected yet";
  EXPECT_EQ(view.restoreTitle, "Restore Operations");
  EXPECT_TRUE(view.restoreEnabled);
  EXPECT_TRUE(view.detailsHidden);

  jobs().filesTableSelectionDidChange(IndexSet{1});
  // The two files differ by the skip line, so reading the wrong file's operations would show here.
  // Both sides are compared in their stored form, since one of them has been through the database.
  EXPECT_EQ(storedForm(jobs().previousJobFileOperationsArray()), storedForm(h.files()[1].operations));
  // Several saved files selected: the first one alone stays selected.
  jobs().filesTableSelectionDidChange(IndexSet{0, 1});
  // The controller corrects the view as well as its own state, so the highlighted row and the
  // operations shown belong to the same file.
  EXPECT_EQ(view.shownFileSelection, IndexSet{0});
  EXPECT_EQ(storedForm(jobs().previousJobFileOperationsArray()), storedForm(h.files()[0].operations));

  // A double click on a file of a job with operations shows its path.
  jobs().previousJobsWindowFilesTableViewDoubleClickOnRow();
  EXPECT_EQ(view.alerts, (std::vector<Alert>{{"Input File Path", paths[0], true}}));
  // The path label was still empty after the job was selected. The double click is what fills it.
  EXPECT_EQ(view.filePathLabel, paths[0]);
  EXPECT_FALSE(view.savedFileSheetShown);

  // Two jobs: no files, Delete still enabled; a double click selects the one row alone.
  jobs().jobsTableSelectionDidChange(IndexSet{0, 1});
  EXPECT_TRUE(jobs().previousJobFilesArray().empty());
  EXPECT_TRUE(view.deleteEnabled);
  // The click lands on row 1 while rows 0 and 1 are both selected. It narrows the selection to
  // Monthly, and the two files come back because a single job is selected again.
  jobs().previousJobsWindowJobsTableViewDoubleClickOnRow(1);
  EXPECT_EQ(view.shownJobSelection, IndexSet{1});
  EXPECT_EQ(jobs().selectedJobRows(), IndexSet{1});
  EXPECT_EQ(jobs().previousJobFilesArray().size(), 2u);

  jobs().jobsTableSelectionDidChange({});
  EXPECT_FALSE(view.deleteEnabled);
}

TEST_F(PreviousJobsTest, TheOperationsTableDescribesOnlyAListOfAtLeastTwoRecords) {
  addFiles({"a.csv"});
  addSkipLine(0, "total");
  saveFromMainWindow("Monthly");
  selectJob("Monthly");
  jobs().filesTableSelectionDidChange(IndexSet{0});
  // The three records are the first and last ones that a file's pipeline has from the start, with
  // the skip line between them at index 1.
  ASSERT_EQ(jobs().previousJobFileOperationsArray().size(), 3u);
  const OperationDescription skip = jobs().operationsTableRow(1);
  // A description takes the pipeline's first and last records as context, so the table must pass
  // the ends of the saved list and not those of some other file.
  EXPECT_EQ(skip, descriptionForOperation(h.files()[0].operations[1], &h.files()[0].operations.front(),
                                          &h.files()[0].operations.back()));
  EXPECT_EQ(skip.title, "Skip Line");
  // Row 3 lies just past the three records. It yields a blank row instead of reading beyond the
  // end of the list.
  EXPECT_EQ(jobs().operationsTableRow(3), (OperationDescription{" ", "", " "}));

  // A job whose file has one record only.
  h.files()[0].operations.resize(1);
  saveFromMainWindow("One");
  selectJob("One");
  jobs().filesTableSelectionDidChange(IndexSet{0});
  ASSERT_EQ(jobs().previousJobFileOperationsArray().size(), 1u);
  // With a single record there is no separate first and last one to describe against, so even the
  // valid row 0 stays blank.
  EXPECT_EQ(jobs().operationsTableRow(0), (OperationDescription{" ", "", " "}));
}

TEST_F(PreviousJobsTest, AJobOfAnEarlierLayoutShowsItsFilesAndDetailsButCannotBeRestored) {
  // The rows refer to each other by id 1, which holds because the store is still empty and SQLite
  // numbers the first row 1. The job has flags 0 where the other planted jobs have 8192, and it
  // gets an operations row on purpose, to show that the row is ignored.
  raw("insert into jobs (name, date_last_saved, flags) values ('Legacy', '2016-03-01 09:00:00 +0100', 0);"
      "insert into input_files (file_name, file_path) values ('old.csv', '/data/old.csv');"
      "insert into input_file_settings (job_id, input_file_id, display_order, file_type, file_encoding, "
      "line_numbers_to_skip, flags) values (1, 1, 1, 2, 12, '1, 3 - 4', 3);"
      "insert into input_file_column_settings (job_id, input_file_id, column_index, output_column_index) "
      "values (1, 1, 2, 0), (1, 1, 0, 1);"
      "insert into operations (job_id, input_file_id, idx, code) values (1, 1, 0, 101)");
  jobs().updatePreviousJobsWindowTables();
  selectJob("Legacy");
  ASSERT_EQ(jobs().previousJobFilesArray().size(), 1u);
  jobs().previousJobsWindowFilesTableViewDoubleClickOnRow();  // no file selected: a refresh
  EXPECT_FALSE(view.savedFileSheetShown);

  jobs().filesTableSelectionDidChange(IndexSet{0});
  EXPECT_TRUE(jobs().previousJobFileOperationsArray().empty()) << "operations are not read for such a job";
  EXPECT_FALSE(view.restoreEnabled);
  EXPECT_FALSE(view.detailsHidden);
  jobs().previousJobsWindowFilesTableViewDoubleClickOnRow();
  EXPECT_TRUE(view.savedFileSheetShown);
  EXPECT_EQ(view.filePathLabel, "/data/old.csv");
  // Column indexes are stored from 0 but shown from 1, in output order. Index 2 goes to output 0
  // and index 0 to output 1, so the text reads 3, 1.
  EXPECT_EQ(view.detailsLabel,
            "Type: CSV\nEncoding: Windows CP1252\nSkip blank lines\nSkip line numbers: 1, 3 - 4\n"
            "\nNumber of columns: 2\nColumn order: 3, 1\n");
  jobs().previousJobFileWindowCancelButtonPressed();
  EXPECT_FALSE(view.savedFileSheetShown);
  EXPECT_TRUE(view.alerts.empty());
}

TEST(SavedFileDetails, NamesEachSkipSettingThatIsOn) {
  SavedFileRecord record;
  record.fileType = 1;
  record.fileEncoding = 4;
  EXPECT_EQ(stringForFileDetails(record), "Type: Tab-delimited\nEncoding: UTF-8\n");
  record.skipLinesThatContain = true;
  record.containRegex = "^#";
  record.containRegexCS = true;
  // An unset column list and an empty one are different: without a list the text has no column
  // section, while an empty list adds a count of 0 and no column order.
  record.columns.emplace();
  EXPECT_EQ(stringForFileDetails(record),
            "Type: Tab-delimited\nEncoding: UTF-8\nSkip that contain: ^#\nCase-sensitive\n\nNumber of columns: 0\n");
}

TEST_F(PreviousJobsTest, RenamingInPlaceStoresTheNewNameUnlessItIsTheSame) {
  addFiles({"a.csv"});
  saveFromMainWindow("Monthly");
  saveFromMainWindow("Weekly");
  selectJob("Monthly");
  const std::size_t row = rowNamed("Monthly");
  // The jobs array is flat, with kPreviousJobStride entries for each job and the row id first. The
  // id is taken before renaming, so the database can be queried for the same job whatever its name
  // becomes.
  const std::string id = jobs().previousJobsArray()[row * kPreviousJobStride];

  // An unchanged name must not reach the store or redraw the row. Ending an edit without typing
  // anything is such a case.
  jobs().saveJobName("Monthly", row);
  EXPECT_TRUE(view.redrawnJobRows.empty());

  // The apostrophe would end a quoted SQL string early, so this name can be stored intact only if
  // it is bound or escaped.
  jobs().saveJobName("Monthly's", row);
  EXPECT_EQ(raw("select name from jobs where rowid = " + id), std::vector<std::string>{"Monthly's"});
  EXPECT_EQ(jobs().jobName(row), "Monthly's");
  EXPECT_EQ(view.redrawnJobRows, std::vector<std::size_t>{row});
  EXPECT_EQ(jobs().selectedJobRows(), IndexSet{row}) << "the renamed job stays selected with its files";
  EXPECT_EQ(jobs().previousJobFilesArray().size(), 1u);

  // Unlike the Save Job sheet, renaming in place accepts an empty name and stores it.
  jobs().saveJobName("", row);
  EXPECT_EQ(raw("select name from jobs where rowid = " + id), std::vector<std::string>{""});

  raw("create trigger refuse before update on jobs begin select raise(abort, 'renaming is refused'); end");
  jobs().saveJobName("Again", row);
  // Here the store's own message reaches the user, and the list goes on showing the name that is
  // really stored.
  EXPECT_EQ(view.alerts, (std::vector<Alert>{{"Error", "renaming is refused", false}}));
  EXPECT_EQ(jobs().jobName(row), "");
  // The list has two rows, so row 7 is ignored without an alert, and the count stays at the one
  // from the refused rename.
  jobs().saveJobName("Again", 7);  // no such row
  EXPECT_EQ(view.alerts.size(), 1u);
}

TEST_F(PreviousJobsTest, DeletingAsksFirstAndStopsAtTheFirstFailure) {
  addFiles({"a.csv"});
  for (const char* name : {"First", "Kept", "Third", "Fourth"}) saveFromMainWindow(name);
  jobs().jobsTableSelectionDidChange(IndexSet{0});
  jobs().deleteJobsButtonClicked();
  EXPECT_EQ(view.confirmation, (std::vector<std::string>{"Delete the selected jobs?", "Delete", "Cancel"}));
  // Cancelling leaves all four jobs in place. The button by itself deletes nothing.
  view.answerConfirmation(false);
  EXPECT_EQ(jobs().jobsCount(), 4u);

  // Listed newest first: Fourth, Third, Kept, First. Third goes, Kept refuses, First stays.
  raw("create trigger keep before delete on jobs when old.name = 'Kept' begin select raise(abort, 'kept'); end");
  jobs().jobsTableSelectionDidChange(IndexSet{1, 2, 3});
  jobs().deleteJobsButtonClicked();
  view.answerConfirmation(true);
  EXPECT_EQ(view.alerts, (std::vector<Alert>{{"Could not delete the selected jobs", std::nullopt, false}}));
  // The deletions are not undone as a group. Third stays deleted although Kept then failed, and
  // First was never tried.
  EXPECT_EQ(raw("select name from jobs order by rowid"), (std::vector<std::string>{"First", "Kept", "Fourth"}));
  EXPECT_EQ(listedNames(), (std::vector<std::string>{"Fourth", "Kept", "First"})) << "the list shows what is left";

  raw("drop trigger keep");
  // The rows are counted in the reloaded list, so 0 and 1 are now Fourth and Kept. With the
  // trigger gone both can be deleted.
  jobs().jobsTableSelectionDidChange(IndexSet{0, 1});
  jobs().deleteJobsButtonClicked();
  view.answerConfirmation(true);
  EXPECT_EQ(listedNames(), std::vector<std::string>{"First"});
  EXPECT_TRUE(jobs().selectedJobRows().empty());
  EXPECT_FALSE(view.deleteEnabled);
  // Deleting a job must take its operations along. Any row left behind would point to a job that
  // no longer exists.
  EXPECT_EQ(raw("select count(*) from operations where job_id not in (select rowid from jobs)"),
            std::vector<std::string>{"0"});
}

TEST_F(PreviousJobsTest, RestoringGivesEverySelectedFileItsOwnCopyOfTheOperations) {
  addFiles({"saved.csv"});
  addSkipLine(0, "total");
  saveFromMainWindow("Monthly");
  // Taken before the file is removed from the main window, because afterwards the stored job is
  // the one place where these operations remain.
  const std::vector<std::string> saved = storedForm(h.files()[0].operations);
  h.editor().selectFiles(IndexSet{0});
  h.editor().removeSelectedInputFilesMenuItemClicked();
  ASSERT_TRUE(h.files().empty());

  selectJob("Monthly");
  jobs().filesTableSelectionDidChange(IndexSet{0});
  jobs().previousJobFileWindowRestoreOperationsButtonPressed();
  EXPECT_EQ(view.alerts, (std::vector<Alert>{{"No input files to restore file settings to.", std::nullopt, true}}));

  addFiles({"x.csv", "y.csv", "z.csv"});
  // These are copies, not references, so the comparisons below notice any change made to the files
  // in the meantime.
  const std::vector<OperationRecord> firstBefore = h.files()[0].operations;
  const std::vector<OperationRecord> untouched = h.files()[2].operations;
  jobs().previousJobFileWindowRestoreOperationsButtonPressed();
  EXPECT_EQ(view.alerts.back(),
            (Alert{"Select an input file in the main window to restore operations to.", std::nullopt, true}));

  h.editor().selectFiles(IndexSet{0, 1});
  jobs().filesTableSelectionDidChange({});  // nothing selected in the files table: nothing happens
  jobs().previousJobFileWindowRestoreOperationsButtonPressed();
  EXPECT_EQ(h.files()[0].operations, firstBefore);

  jobs().filesTableSelectionDidChange(IndexSet{0});
  // Set by hand, so that the restore itself has to close the sheet.
  view.savedFileSheetShown = true;
  const int reloads = h.view.operationsTableReloads;
  jobs().previousJobFileWindowRestoreOperationsButtonPressed();
  EXPECT_EQ(storedForm(h.files()[0].operations), saved);
  EXPECT_EQ(storedForm(h.files()[1].operations), saved);
  EXPECT_EQ(h.files()[2].operations, untouched) << "only the selected files";
  EXPECT_GT(h.view.operationsTableReloads, reloads);
  EXPECT_FALSE(view.savedFileSheetShown);
  // With two files selected, the main window's operations table holds just the first and last
  // records, and these must already be the restored ones.
  EXPECT_EQ(storedForm(h.editor().operationsTableRecords()), (std::vector<std::string>{saved.front(), saved.back()}));
  // Both alerts come from the two refused attempts above. Neither the attempt without a saved file
  // nor the successful restore added one.
  EXPECT_EQ(view.alerts.size(), 2u);

  // Editing one restored pipeline leaves the other as it was.
  h.editor().selectFiles(IndexSet{0});
  h.editor().addLineOperationTrimMenuItemClicked();
  h.editor().operationsWindowDoneButtonClicked(OperationWindow::TrimLine);
  // Trimming adds one record to the first file. If the restore had shared one list between the
  // files, the second would have grown too.
  EXPECT_EQ(h.files()[0].operations.size(), saved.size() + 1);
  EXPECT_EQ(storedForm(h.files()[1].operations), saved);
}

// A Set Number of Columns without a count is described as -1 columns and runs as 0; no
// stored number keeps both, so it comes back without its count, and describes and runs as
// before. A count stored as a number by an earlier save (0 for a missing one) still reads so.
TEST_F(PreviousJobsTest, ASetNumberOfColumnsWithoutCountComesBackWithout) {
  addFiles({"a.csv"});
  std::vector<OperationRecord>& pipeline = h.files()[0].operations;
  // Inserted just before the closing record, so the three variants take indexes 1 to 3: no count
  // at all, a count of 0, and a count that is text.
  pipeline.insert(pipeline.end() - 1, {testing::record(op::SetInitialNumberOfColumns, {{RecordKey::Arg1, "-"}}),
                                       testing::record(op::SetFinalNumberOfColumns, {{RecordKey::IntArg1, 0}}),
                                       testing::record(op::SetFinalNumberOfColumns, {{RecordKey::IntArg1, "many"}})});
  const std::vector<OperationRecord> before = pipeline;
  const auto describe = [](const std::vector<OperationRecord>& records) {
    std::vector<std::string> texts;
    for (const OperationRecord& record : records)
      texts.push_back(descriptionForOperation(record, &records.front(), &records.back()).description);
    return texts;
  };
  const std::vector<std::string> described = describe(before);
  ASSERT_EQ(described[1], "Number of columns: -1; Text for added columns \"-\"");
  ASSERT_EQ(described[3], "Number of columns: -1; Text for added columns \"\"");
  saveFromMainWindow("Columns");
  // Restores onto the very file the job was saved from, replacing its pipeline, so what is read
  // afterwards has been through the store.
  const auto restore = [&] {
    selectJob("Columns");
    jobs().filesTableSelectionDidChange(IndexSet{0});
    h.editor().selectFiles(IndexSet{0});
    jobs().previousJobFileWindowRestoreOperationsButtonPressed();
  };

  restore();
  const std::vector<OperationRecord>& back = h.files()[0].operations;
  ASSERT_EQ(back.size(), before.size());
  EXPECT_EQ(describe(back), described);
  // A missing count has to stay missing. Had it come back as 0, the run would be the same but the
  // description would change from -1 to 0 columns.
  EXPECT_FALSE(back[1].has(RecordKey::IntArg1));
  EXPECT_EQ(back[1].intValue(RecordKey::IntArg1, 0), 0) << "runs as 0 columns, as before the save";
  EXPECT_EQ(back[2].intArgument(RecordKey::IntArg1), 0) << "a count of 0 stays 0";
  EXPECT_FALSE(back[3].has(RecordKey::IntArg1)) << "a count that is no number is described and run as a missing one";

  raw("update operations set intarg1 = 0 where code = 351");  // as earlier saves stored it
  restore();
  EXPECT_EQ(h.files()[0].operations[1].intArgument(RecordKey::IntArg1), 0);
}

TEST_F(PreviousJobsTest, RestoreIsDisabledWhileAJobRuns) {
  addFiles({"a.csv", "b.csv"});
  addSkipLine(0, "total");
  saveFromMainWindow("Monthly");
  selectJob("Monthly");
  jobs().filesTableSelectionDidChange(IndexSet{0});
  EXPECT_TRUE(view.restoreEnabled);
  h.delegate.context().runningJob = true;
  // The button does not follow the flag by itself. It has to be updated after each change of the
  // running state, here and again when the job ends.
  jobs().updateRestoreButton();
  EXPECT_FALSE(view.restoreEnabled);
  h.editor().selectFiles(IndexSet{1});
  const std::vector<OperationRecord> before = h.files()[1].operations;
  // Calls the handler directly, past the disabled button, to show that it checks for a running job
  // too. The second file has no skip line while the saved one has, so a restore would be visible.
  jobs().previousJobFileWindowRestoreOperationsButtonPressed();
  EXPECT_EQ(h.files()[1].operations, before) << "the run's pipelines stay as they are";
  h.delegate.context().runningJob = false;
  jobs().updateRestoreButton();
  EXPECT_TRUE(view.restoreEnabled);
}

TEST_F(PreviousJobsTest, AFailedReadOfTheOperationsShowsTheStoresMessage) {
  addFiles({"a.csv"});
  saveFromMainWindow("Monthly");
  selectJob("Monthly");
  // Dropped after the job was selected, so its files are already loaded and the read of the
  // operations is the one that fails.
  raw("drop table operations");
  jobs().filesTableSelectionDidChange(IndexSet{0});
  ASSERT_EQ(view.alerts.size(), 1u);
  EXPECT_EQ(view.alerts[0], (Alert{"Error", "no such table: operations", true}));
  EXPECT_TRUE(jobs().previousJobFileOperationsArray().empty());
}

TEST_F(PreviousJobsTest, ThePreviousJobsCommandRefreshesTheListAndShowsTheWindow) {
  addFiles({"a.csv"});
  saveFromMainWindow("Monthly");
  // A job saved by another program (quarlo-cli) meanwhile.
  raw("insert into jobs (name, date_last_saved, flags, reserved) values ('From the command line', '2018-05-31 09:00:00 -0400', 8192, '0')");
  jobs().previousJobsWindowMenuItemActionClicked();
  // The planted job is dated the following day, so it comes first. It can be listed at all because
  // the command reads the store again.
  EXPECT_EQ(listedNames(), (std::vector<std::string>{"From the command line", "Monthly"}));
  EXPECT_EQ(view.windowShown, 1);
}

}  // namespace
}  // namespace quarlo
