// The Previous Jobs window's lists: loading and searching the jobs, the saved files of the
// selected job and the operation records of the selected file or clipboard job, and what the
// three tables show.
#include "editor/PreviousJobs.h"

#include <system_error>

#include "editor/SavedFileDetails.h"
#include "model/Localized.h"

namespace quarlo {
namespace {

// What stands in the store's way, for the text under the alert: SQLite says no more than
// that it cannot open a folder, and the user must find the file to mend it.
std::string setupProblem(const DBInterface& store) {
  // The alert names the file whenever the store has a path; otherwise the store's message has to
  // stand alone.
  const std::optional<std::string>& path = store.databaseFilePath();
  if (!path) return store.lastErrorMessage();
  std::error_code error;
  // The overload with an error code does not throw. A path that cannot be examined counts as no
  // folder, and the store's own message is used.
  if (std::filesystem::is_directory(*path, error)) {
    return localizedFormat("\"%@\" is a folder, not a jobs database.", {*path});
  }
  return localizedFormat("\"%@\": %@", {*path, store.lastErrorMessage()});
}

}  // namespace

PreviousJobs::PreviousJobs(PrepContext& context, JobEditor& editor, UserDefaults& defaults,
                           const std::filesystem::path& dataFolder, const DateEnvironment& dates)
    : context_(context),
      editor_(editor),
      defaults_(defaults),
      store_("quarlo.db", dataFolder / "quarlo.db"),
      dates_(dates) {}

const std::string& PreviousJobs::jobField(std::size_t row, std::size_t field) const {
  // The list is flat, with the texts of one job side by side: at five texts per job, the name
  // (field 2) of job 2 is element 12. The row is not checked here, so callers compare it with
  // jobsCount() first.
  return previousJobsArray_[row * kPreviousJobStride + field];
}

std::optional<std::size_t> PreviousJobs::singleSelectedJob() const {
  // The count is tested before firstIndex() is dereferenced, since an empty selection has no first
  // index. A row beyond the list counts as no selection.
  if (selectedJobs_.count() != 1 || *selectedJobs_.firstIndex() >= jobsCount()) return std::nullopt;
  return static_cast<std::size_t>(*selectedJobs_.firstIndex());
}

void PreviousJobs::setupDatabase() {
  // A nonzero status means failure, here and in the other store calls that are checked. The method
  // returns normally after the alert.
  if (store_.setupDatabase() != 0) view().showAlert(localized("Could not setup jobs database"), setupProblem(store_));
}

void PreviousJobs::previousJobsWindowMenuItemActionClicked() {
  updatePreviousJobsWindowTables();
  view().showPreviousJobsWindow();
}

void PreviousJobs::reloadPreviousJobsArray() {
  // The old rows go before the search runs, so a failed read does not leave them standing as its
  // result.
  previousJobsArray_.clear();
  if (store_.getPreviousJobs(previousJobsArray_, static_cast<int>(view().searchTypeTag()), view().searchFieldText()) != 0) {
    view().showAlert(localized("Error getting previous jobs from database"), std::nullopt);
  }
}

void PreviousJobs::updatePreviousJobsWindowTables() {
  reloadPreviousJobsArray();
  // The rows may all be other jobs now, so no selection survives the reload; the files,
  // the operations and the buttons follow the empty selection.
  selectedJobs_.clear();
  view().reloadJobsTable();
  updatePreviousJobsFilesAndDetails();
}

void PreviousJobs::previousJobsWindowSearchTypePopUpChanged() {
  const std::int64_t tag = view().searchTypeTag();
  view().setSearchFieldPlaceholder(localized(tag == searchType::Date         ? "Format: 2018-05-30"
                                             : tag == searchType::FilesInJob ? "Files in job"
                                                                             : "Job name"));
  // The text already in the search field is searched again at once under the new type.
  updatePreviousJobsWindowTables();
  view().focusSearchField();
}

void PreviousJobs::jobsTableSelectionDidChange(const IndexSet& rows) {
  selectedJobs_ = rows;
  updatePreviousJobsFilesAndDetails();
}

// Refills the lists from the jobs selection downwards: files first, then operations. With no job
// or several jobs selected the files list stays empty.
void PreviousJobs::updatePreviousJobsFilesAndDetails() {
  previousJobFilesArray_.clear();
  const std::optional<std::size_t> job = singleSelectedJob();
  if (job) {
    const std::string& id = jobField(*job, RowID);
    store_.getInputFileSettings(previousJobFilesArray_, id);
    std::optional<JobSettingsRecord> settings;
    if (store_.getJobSettings(settings, id) != 0) {
      view().showAlert(localized("Could not get job settings from database"), std::nullopt);
    }
  }
  // File rows chosen for the previous job mean nothing in the new list, so they are dropped before
  // the operations are read.
  selectedFiles_.clear();
  view().reloadFilesTable();
  if (job) view().setFilePathLabel("");
  // Deleting works on several jobs at once, so this tests the whole selection and not `job`.
  view().setDeleteButtonEnabled(!selectedJobs_.empty());
  // Comes last because it reads both the files list and the files selection set above.
  updatePreviousJobsWindowOperationsTableView(false);
}

void PreviousJobs::filesTableSelectionDidChange(const IndexSet& rows) {
  selectedFiles_ = rows;
  updatePreviousJobsWindowOperationsTableView(false);
}

// Works out from the job's flags where the records come from, reads them, and then brings the
// Restore button and labels into line. A clipboard job's records are read for the job as a whole,
// a file job's by the path of one saved file.
void PreviousJobs::updatePreviousJobsWindowOperationsTableView(bool show) {
  previousJobFileOperationsArray_.clear();
  std::string restoreTitle = localized("Restore Operations");
  const std::optional<std::size_t> job = singleSelectedJob();
  // With no single job selected nothing is read, and Restore works on the empty list.
  bool holdsOperations = true;
  int status = 0;
  if (job) {
    const std::string& id = jobField(*job, RowID);
    const std::string& flags = jobField(*job, Flags);
    holdsOperations = jobHoldsOperations(flags);
    if (isClipboardJob(flags, jobField(*job, Reserved))) {
      restoreTitle = localized("Perform Operations");
      status = store_.getOperations(previousJobFileOperationsArray_, id, std::nullopt);
    } else if (!selectedFiles_.empty()) {
      const std::uint64_t file = *selectedFiles_.firstIndex();
      // Records of just one file can be shown, so a wider selection shrinks to its first row, here
      // and in the table: rows 2 and 5 become row 2.
      selectedFiles_ = IndexSet{file};
      view().selectFileRows(selectedFiles_);
      // No read takes place for a job without operations, a row beyond the list or a file saved
      // without a path; the records then stay empty and the status 0.
      if (holdsOperations && file < previousJobFilesArray_.size() && !previousJobFilesArray_[file].filePath.empty()) {
        status = store_.getOperations(previousJobFileOperationsArray_, id, previousJobFilesArray_[file].filePath);
      }
    }
  }
  view().setRestoreButtonTitle(restoreTitle);
  if (status != 0) {
    // Drops whatever the failed read may have added, so the table is reloaded empty. The return
    // leaves the Restore state as the last successful update set it.
    previousJobFileOperationsArray_.clear();
    view().showAlertInWindow(localized("Error"), store_.lastErrorMessage());
    view().reloadOperationsTable();
    return;
  }
  // Must be stored before the next call, which reads it to decide on the button.
  selectionHoldsOperations_ = holdsOperations;
  updateRestoreButton();
  view().setDetailsLabelHidden(holdsOperations);
  if (show) {
    if (selectedFiles_.count() == 1 && *selectedFiles_.firstIndex() < previousJobFilesArray_.size()) {
      const SavedFileRecord& file = previousJobFilesArray_[*selectedFiles_.firstIndex()];
      view().setDetailsLabel(stringForFileDetails(file));
      view().setFilePathLabel(file.filePath);
      if (holdsOperations) {
        view().showAlertInWindow(localized("Input File Path"), file.filePath);
      } else {
        view().showSavedFileSheet();
      }
    } else {
      // Without one valid file row the lists are built again. That calls this method back with
      // `show` false, so the recursion ends after one level.
      updatePreviousJobsFilesAndDetails();
    }
  }
  view().reloadOperationsTable();
}

void PreviousJobs::updateRestoreButton() {
  // The running flag is read afresh at each call, so the button follows a run only when this is
  // called again.
  view().setRestoreButtonEnabled(selectionHoldsOperations_ && !context_.runningJob.load());
}

void PreviousJobs::previousJobsWindowJobsTableViewDoubleClickOnRow(std::size_t row) {
  if (row >= jobsCount()) return;
  view().selectJobRows(IndexSet{row});
  // Goes through the same handler as a selection made by the user, so files and operations follow
  // the row.
  jobsTableSelectionDidChange(IndexSet{row});
}

std::string PreviousJobs::jobDateText(std::size_t row) {
  return row < jobsCount() ? dates_.displayStringForDatabaseDate(jobField(row, Date)) : std::string();
}

std::string PreviousJobs::jobName(std::size_t row) const {
  return row < jobsCount() ? jobField(row, Name) : std::string();
}

bool PreviousJobs::jobBadgeIsClipboard(std::size_t row) const {
  // Unlike the store's own test (reserved is 1), any nonzero kind shows the clipboard badge.
  if (row >= jobsCount()) return false;
  // Text that is not a number counts as 0, which means no clipboard badge. With the operations
  // flag set, a reserved value of "2" shows the badge although the store's test for 1 would not
  // match.
  const std::int64_t flags = integerValueOfText(jobField(row, Flags)).value_or(0);
  return (flags & kJobFlagOperations) != 0 && integerValueOfText(jobField(row, Reserved)).value_or(0) != 0;
}

OperationDescription PreviousJobs::operationsTableRow(std::size_t row) const {
  const std::vector<OperationRecord>& records = previousJobFileOperationsArray_;
  if (records.size() < 2 || row >= records.size()) return {" ", "", " "};
  // Each description is made from the record together with the first and last records of the list,
  // so a change at either end can alter the text of other rows.
  return descriptionForOperation(records[row], &records.front(), &records.back());
}

}  // namespace quarlo
