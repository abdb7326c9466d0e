// What the Save Job sheet and the Previous Jobs window change: saving a job, renaming and
// deleting saved jobs, and restoring saved operation records onto the selected input files
// or performing them on the clipboard grid.
#include "clipboard/ClipboardWorkspace.h"
#include "editor/JobEditor.h"
#include "editor/PreviousJobs.h"
#include "model/Localized.h"

namespace quarlo {

namespace {
constexpr const char* kLastJobName = "LastJobName";
}  // namespace

void PreviousJobs::saveJobMenuItemClicked(SaveJobSheetParent parent) {
  view().setSaveJobInfo(localized("Any job with the same name will be overwritten."), false);
  view().setSaveJobName(defaults_.textValue(kLastJobName, ""));
  saveJobSheetParent_ = parent;
  view().showSaveJobSheet(parent);
}

void PreviousJobs::saveJobWindowSaveButtonClicked(const std::string& name) {
  if (name.empty()) {
    view().setSaveJobInfo(localized("Job name is required."), true);
    return;
  }
  int status;
  if (saveJobSheetParent_ == SaveJobSheetParent::ClipboardDataWindow) {
    status = store_.saveJobNamed(name, nullptr, clipboard_ ? &clipboard_->clipboardDataOperationsArray() : nullptr);
  } else {
    status = store_.saveJobNamed(name, &context_.inputFilesArray, nullptr);
  }
  if (status != 0) {
    view().setSaveJobInfo(localized("Could not save the job."), true);
    return;
  }
  defaults_.setText(kLastJobName, name);
  view().closeSaveJobSheet();
  updatePreviousJobsWindowTables();
}

void PreviousJobs::saveJobWindowCancelButtonClicked() { view().closeSaveJobSheet(); }

void PreviousJobs::saveJobName(const std::string& name, std::size_t row) {
  if (row >= jobsCount() || name == jobField(row, Name)) return;
  if (store_.updatePreviousJobs(jobField(row, RowID), name, jobField(row, Flags) != "0") != 0) {
    view().showAlert(localized("Error"), store_.lastErrorMessage());
    view().reloadJobsRow(row);  // the cell shows the name the job still has
    return;
  }
  previousJobsArray_[row * kPreviousJobStride + Name] = name;
  view().reloadJobsRow(row);
  // The renamed job stays selected, so its files are shown again rather than left empty.
  updatePreviousJobsFilesAndDetails();
}

void PreviousJobs::deleteJobsButtonClicked() {
  view().showConfirmationSheet(localized("Delete the selected jobs?"), localized("Delete"), localized("Cancel"),
                               [this] { deleteSelectedJobs(); });
}

void PreviousJobs::deleteSelectedJobs() {
  for (const std::uint64_t row : selectedJobs_.indexes()) {
    if (row >= jobsCount()) break;
    if (store_.deleteJobSettings({jobField(row, RowID)}, jobField(row, Flags) != "0") != 0) {
      view().showAlert(localized("Could not delete the selected jobs"), std::nullopt);
      break;
    }
  }
  // Also after a failure: the jobs deleted before it are gone and must not stay listed.
  updatePreviousJobsWindowTables();
}

void PreviousJobs::previousJobFileWindowRestoreOperationsButtonPressed() {
  if (const std::optional<std::size_t> job = singleSelectedJob();
      job && isClipboardJob(jobField(*job, Flags), jobField(*job, Reserved))) {
    if (clipboard_ == nullptr) return;
    // A copy: performing a record must not read from a list that a refresh may replace.
    const std::vector<OperationRecord> records = previousJobFileOperationsArray_;
    for (const OperationRecord& record : records) clipboard_->performClipboardDataOperation(record);
    return;
  }
  // A run reads the input files' pipelines as it reaches each file; they stay as they are
  // until it ends (the button is disabled meanwhile, and this holds for any other way in).
  if (context_.runningJob.load()) return;
  if (context_.inputFilesArray.empty()) {
    view().showAlertInWindow(localized("No input files to restore file settings to."), std::nullopt);
    return;
  }
  if (editor_.selectedFileIndexes().empty()) {
    view().showAlertInWindow(localized("Select an input file in the main window to restore operations to."),
                             std::nullopt);
    return;
  }
  if (previousJobFileOperationsArray_.empty()) return;
  editor_.restoreOperations(previousJobFileOperationsArray_);
  view().closeSavedFileSheet();
}

void PreviousJobs::previousJobFileWindowCancelButtonPressed() { view().closeSavedFileSheet(); }

}  // namespace quarlo
