// Previous jobs: saving the main window's input files (a file job) or the clipboard grid's
// operations (a clipboard job) by name, and the Previous Jobs window that lists, searches,
// renames and deletes saved jobs, shows a job's files and a file's operation records, and
// puts saved operation records back onto the input files selected in the main window, or
// performs them on the clipboard grid.
//
// The lists are those of the window's three tables: previousJobsArray (five texts per job,
// as the store lists them), previousJobFilesArray (the selected job's saved files) and
// previousJobFileOperationsArray (the selected file's, or clipboard job's, records). Every
// store failure becomes an alert, a sheet, or the red info text of the Save Job sheet; the
// windows are reached only through PreviousJobsView.
//
// Everything runs on the owning thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "editor/JobDateFormatters.h"
#include "editor/OperationDescription.h"
#include "editor/PreviousJobsView.h"
#include "engine/PrepContext.h"
#include "model/IndexSet.h"
#include "model/UserDefaults.h"
#include "store/DBInterface.h"

namespace quarlo {

class ClipboardWorkspace;
class JobEditor;

/// Tags of the search type pop-up: 2 searches the saved dates, every other tag the job names.
namespace searchType {
inline constexpr std::int64_t JobName = 1;
inline constexpr std::int64_t Date = 2;
inline constexpr std::int64_t FilesInJob = 3;
}  // namespace searchType

class PreviousJobs {
 public:
  /// The job store is the file "quarlo.db" in `dataFolder`. `editor` owns the input files and
  /// their selection, which saving reads and restoring writes.
  PreviousJobs(PrepContext& context, JobEditor& editor, UserDefaults& defaults, const std::filesystem::path& dataFolder,
               const DateEnvironment& dates = DateEnvironment::current());
  PreviousJobs(const PreviousJobs&) = delete;
  PreviousJobs& operator=(const PreviousJobs&) = delete;

  /// The windows that draw this state; set once, before any other call.
  void setView(PreviousJobsView& view) { view_ = &view; }
  /// The clipboard data window's workspace: Save Job from that window saves its operations,
  /// and restoring a clipboard job performs its records there.
  void setClipboardWorkspace(ClipboardWorkspace* workspace) { clipboard_ = workspace; }

  DBInterface& store() { return store_; }
  const std::vector<std::string>& previousJobsArray() const { return previousJobsArray_; }
  const std::vector<SavedFileRecord>& previousJobFilesArray() const { return previousJobFilesArray_; }
  const std::vector<OperationRecord>& previousJobFileOperationsArray() const { return previousJobFileOperationsArray_; }
  const IndexSet& selectedJobRows() const { return selectedJobs_; }
  const IndexSet& selectedFileRows() const { return selectedFiles_; }

  // Launch.
  /// Creates the job store when missing; the modal alert "Could not setup jobs database" when
  /// it cannot be, with the store's path and what is wrong with it (the application goes on
  /// without it).
  void setupDatabase();

  // The Save Job sheet.
  /// Save Job: the sheet with the last saved name, on the window `parent` names.
  void saveJobMenuItemClicked(SaveJobSheetParent parent);
  /// Save with the combo box's text `name`; the sheet stays open, saying why, when the name is
  /// empty or the store refuses the job.
  void saveJobWindowSaveButtonClicked(const std::string& name);
  void saveJobWindowCancelButtonClicked();

  // The Previous Jobs window.
  /// The Previous Jobs command: the lists are read again and the window comes to the front.
  void previousJobsWindowMenuItemActionClicked();
  /// Reads the jobs list with the current search and empties the saved files.
  void updatePreviousJobsWindowTables();
  void reloadPreviousJobsArray();
  void previousJobsWindowSearchTypePopUpChanged();
  /// The search field ended editing: the search runs.
  void controlTextShouldEndEditing() { updatePreviousJobsWindowTables(); }

  /// The user changed the selection of the jobs table.
  void jobsTableSelectionDidChange(const IndexSet& rows);
  /// The saved files of the selected job, then its operations.
  void updatePreviousJobsFilesAndDetails();
  /// The user changed the selection of the files table.
  void filesTableSelectionDidChange(const IndexSet& rows);
  /// The operation records of the selection; with `show`, the selected file's path and
  /// details too.
  void updatePreviousJobsWindowOperationsTableView(bool show);
  void previousJobsWindowJobsTableViewDoubleClickOnRow(std::size_t row);
  void previousJobsWindowFilesTableViewDoubleClickOnRow() { updatePreviousJobsWindowOperationsTableView(true); }

  /// A job name edited in place in row `row` of the jobs table.
  void saveJobName(const std::string& name, std::size_t row);
  /// Delete: asks first, then deletes the selected jobs one by one.
  void deleteJobsButtonClicked();
  /// Restore Operations (Perform Operations for a clipboard job).
  void previousJobFileWindowRestoreOperationsButtonPressed();
  void previousJobFileWindowCancelButtonPressed();
  /// Enables Restore when the selection holds operation records and no job run is under way;
  /// called again whenever a run starts or ends.
  void updateRestoreButton();

  // What the tables show.
  std::size_t jobsCount() const { return previousJobsArray_.size() / kPreviousJobStride; }
  /// Column "LastSaved" of a job: its saved date in the short styles, empty when unreadable.
  std::string jobDateText(std::size_t row);
  std::string jobName(std::size_t row) const;
  /// Whether the row's badge says "C" (clipboard job) rather than "P".
  bool jobBadgeIsClipboard(std::size_t row) const;
  /// A row of the operations table: the record's description when the list holds at least two
  /// records, else an empty icon and a single space for both texts.
  OperationDescription operationsTableRow(std::size_t row) const;

 private:
  /// The five texts of a job in previousJobsArray, in order.
  enum JobField : std::size_t { RowID = 0, Date = 1, Name = 2, Flags = 3, Reserved = 4 };

  PreviousJobsView& view() { return *view_; }
  /// The text `field` (0 rowid, 1 date, 2 name, 3 flags, 4 reserved) of job `row`.
  const std::string& jobField(std::size_t row, std::size_t field) const;
  /// The selected job when exactly one valid row is selected.
  std::optional<std::size_t> singleSelectedJob() const;
  void deleteSelectedJobs();

  PrepContext& context_;
  JobEditor& editor_;
  UserDefaults& defaults_;
  DBInterface store_;
  JobDateFormatters dates_;
  PreviousJobsView* view_ = nullptr;
  ClipboardWorkspace* clipboard_ = nullptr;
  SaveJobSheetParent saveJobSheetParent_ = SaveJobSheetParent::MainWindow;
  std::vector<std::string> previousJobsArray_;
  std::vector<SavedFileRecord> previousJobFilesArray_;
  std::vector<OperationRecord> previousJobFileOperationsArray_;
  IndexSet selectedJobs_;
  IndexSet selectedFiles_;
  bool selectionHoldsOperations_ = true;  // what the last operations update found
};

}  // namespace quarlo
