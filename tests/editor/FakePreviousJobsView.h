// Windows of the previous jobs controller that draw nothing: they record what the controller
// asked them to show, hold what the user typed in the search field and chose in the search
// type pop-up, and keep the confirmation sheet that waits for an answer.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FakeMainWindowView.h"
#include "editor/PreviousJobsView.h"

namespace quarlo::testing {

// Data goes both ways here: the test sets searchText and searchType, which the controller reads
// back through the two const getters, and the other fields hold what the controller asked for.
// Answering the confirmation sheet is the one step that calls back into the controller.
class FakePreviousJobsView : public PreviousJobsView {
 public:
  void showAlert(std::optional<std::string> message, std::optional<std::string> text) override {
    alerts.push_back({std::move(message), std::move(text), false});
  }
  void showAlertInWindow(std::optional<std::string> message, std::optional<std::string> text) override {
    alerts.push_back({std::move(message), std::move(text), true});
  }
  // Only the confirming action comes with a callback, and it waits in a single slot; a second
  // sheet replaces the first one's texts and callback.
  void showConfirmationSheet(const std::string& message, const std::string& confirmTitle,
                             const std::string& cancelTitle, std::function<void()> confirmed) override {
    confirmation = {message, confirmTitle, cancelTitle};
    pendingConfirmation = std::move(confirmed);
  }
  void setSaveJobInfo(const std::string& text, bool red) override {
    saveJobInfo = text;
    saveJobInfoRed = red;
  }
  void setSaveJobName(const std::string& name) override { saveJobName = name; }
  // Keeps the parent the sheet was opened on; an empty value means that the sheet is closed.
  void showSaveJobSheet(SaveJobSheetParent parent) override { saveJobSheet = parent; }
  void closeSaveJobSheet() override { saveJobSheet.reset(); }
  void showPreviousJobsWindow() override { ++windowShown; }
  std::string searchFieldText() const override { return searchText; }
  std::int64_t searchTypeTag() const override { return searchType; }
  void setSearchFieldPlaceholder(const std::string& text) override { placeholder = text; }
  void focusSearchField() override { searchFieldFocused = true; }
  // A reload drops the shown selection, so a controller that wants rows selected has to call
  // selectJobRows() after the reload. In the reverse order shownJobSelection ends up empty.
  void reloadJobsTable() override {
    ++jobsTableReloads;
    shownJobSelection.clear();
  }
  void reloadJobsRow(std::size_t row) override { redrawnJobRows.push_back(row); }
  void selectJobRows(const IndexSet& rows) override { shownJobSelection = rows; }
  // Clears the shown selection like reloadJobsTable(), so here too the selection has to follow the
  // reload.
  void reloadFilesTable() override {
    ++filesTableReloads;
    shownFileSelection.clear();
  }
  void selectFileRows(const IndexSet& rows) override { shownFileSelection = rows; }
  void reloadOperationsTable() override { ++operationsTableReloads; }
  void setDeleteButtonEnabled(bool enabled) override { deleteEnabled = enabled; }
  void setRestoreButtonTitle(const std::string& title) override { restoreTitle = title; }
  void setRestoreButtonEnabled(bool enabled) override { restoreEnabled = enabled; }
  void setFilePathLabel(const std::string& text) override { filePathLabel = text; }
  void setDetailsLabel(const std::string& text) override { detailsLabel = text; }
  void setDetailsLabelHidden(bool hidden) override { detailsHidden = hidden; }
  void showSavedFileSheet() override { savedFileSheetShown = true; }
  void closeSavedFileSheet() override { savedFileSheetShown = false; }

  /// Answers the waiting confirmation sheet with its confirming (true) or cancelling button.
  void answerConfirmation(bool confirm) {
    ASSERT_TRUE(pendingConfirmation) << "no confirmation sheet is waiting";
    // Taken out of the slot before it runs, since the confirmed action may show a further
    // confirmation sheet that has to stay waiting.
    std::function<void()> confirmed = std::move(pendingConfirmation);
    pendingConfirmation = nullptr;
    // Cancelling just drops the callback; the controller is not told about it.
    if (confirm) confirmed();
  }

  std::vector<Alert> alerts;
  std::vector<std::string> confirmation;  // message, confirming and cancelling button titles
  std::function<void()> pendingConfirmation;
  std::string saveJobInfo;
  bool saveJobInfoRed = false;
  std::string saveJobName;
  std::optional<SaveJobSheetParent> saveJobSheet;
  int windowShown = 0;
  // Set by the test before it triggers a search; no method of this class changes it, nor
  // searchType.
  std::string searchText;
  std::int64_t searchType = 1;
  std::string placeholder;
  bool searchFieldFocused = false;
  int jobsTableReloads = 0;
  // Rows in the order they were redrawn, with repeats kept, so a row redrawn twice appears twice.
  std::vector<std::size_t> redrawnJobRows;
  IndexSet shownJobSelection;
  int filesTableReloads = 0;
  IndexSet shownFileSelection;
  int operationsTableReloads = 0;
  bool deleteEnabled = false;
  std::string restoreTitle;
  bool restoreEnabled = false;
  // A starting text that differs from "", so a test can tell a label the controller emptied from
  // one it never set.
  std::string filePathLabel = "(untouched)";
  std::string detailsLabel;
  bool detailsHidden = false;
  bool savedFileSheetShown = false;
};

}  // namespace quarlo::testing
