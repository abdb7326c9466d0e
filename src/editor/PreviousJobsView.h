// What the previous jobs controller asks of its windows: the Save Job sheet, the Previous Jobs
// window with its three tables, its search field and buttons, the saved-file sheet, and the
// alerts of both. The controller decides; an implementation only draws, holds what the user
// typed and asks. The Qt windows implement it; the tests record every call in a fake.
//
// Everything here is called on the owning thread.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "model/IndexSet.h"

namespace quarlo {

/// The window the Save Job sheet is shown on; it decides what kind of job is saved.
enum class SaveJobSheetParent : std::uint8_t { MainWindow, ClipboardDataWindow };

class PreviousJobsView {
 public:
  virtual ~PreviousJobsView() = default;

  // Alerts. A missing message or text is left out of the alert.
  /// A modal alert; returns when it was dismissed.
  virtual void showAlert(std::optional<std::string> message, std::optional<std::string> text) = 0;
  /// The same alert as a sheet on the Previous Jobs window; returns at once.
  virtual void showAlertInWindow(std::optional<std::string> message, std::optional<std::string> text) = 0;
  /// A sheet on the Previous Jobs window asking `message` with a confirming and a cancelling
  /// button; returns at once, and `confirmed` runs only when the confirming one is chosen.
  virtual void showConfirmationSheet(const std::string& message, const std::string& confirmTitle,
                                     const std::string& cancelTitle, std::function<void()> confirmed) = 0;

  // The Save Job sheet.
  /// The info label's text, in red or in the secondary text colour.
  virtual void setSaveJobInfo(const std::string& text, bool red) = 0;
  /// The job name combo box's text.
  virtual void setSaveJobName(const std::string& name) = 0;
  virtual void showSaveJobSheet(SaveJobSheetParent parent) = 0;
  virtual void closeSaveJobSheet() = 0;

  // The Previous Jobs window.
  /// Shows the window and makes it key.
  virtual void showPreviousJobsWindow() = 0;
  /// What the search field holds and which search type (the item's tag) the pop-up shows.
  virtual std::string searchFieldText() const = 0;
  virtual std::int64_t searchTypeTag() const = 0;
  virtual void setSearchFieldPlaceholder(const std::string& text) = 0;
  virtual void focusSearchField() = 0;
  /// Reads every row of the jobs table again; the table then has no selection. Selection
  /// changes made here or by selectJobRows are not reported back to the controller.
  virtual void reloadJobsTable() = 0;
  /// Redraws one row of the jobs table, keeping the selection.
  virtual void reloadJobsRow(std::size_t row) = 0;
  virtual void selectJobRows(const IndexSet& rows) = 0;
  /// As for the jobs table: reloading leaves no selection, nothing is reported back.
  virtual void reloadFilesTable() = 0;
  virtual void selectFileRows(const IndexSet& rows) = 0;
  virtual void reloadOperationsTable() = 0;
  virtual void setDeleteButtonEnabled(bool enabled) = 0;
  virtual void setRestoreButtonTitle(const std::string& title) = 0;
  virtual void setRestoreButtonEnabled(bool enabled) = 0;

  // The saved-file sheet.
  virtual void setFilePathLabel(const std::string& text) = 0;
  virtual void setDetailsLabel(const std::string& text) = 0;
  virtual void setDetailsLabelHidden(bool hidden) = 0;
  virtual void showSavedFileSheet() = 0;
  virtual void closeSavedFileSheet() = 0;
};

}  // namespace quarlo
