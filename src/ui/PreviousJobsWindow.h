// The "Previous Jobs" window: the search type pop-up and the search field, the jobs table
// (saved date, and the name with its kind badge, editable in place), the saved files of the
// selected job, the operation records of the selected file or clipboard job, Delete and
// Restore Operations (Perform Operations for a clipboard job); with the saved-file sheet, and
// the Save Job sheet it shows on the window Save Job was chosen in. It is the previous jobs
// controller's humble view: it draws what the controller says and forwards every edit,
// click, double click and selection change.
#pragma once

#include <functional>

#include <QMainWindow>
#include <QPointer>

#include "editor/AppDelegate.h"
#include "editor/PreviousJobsView.h"
#include "ui/ApplicationMenus.h"
#include "ui/SaveJobSheet.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QTableView;

namespace quarlo {

class JobsTableModel;
class SavedFileSheet;
class SavedFilesTableModel;
class SavedOperationsTableModel;

class PreviousJobsWindow : public QMainWindow, public PreviousJobsView {
  Q_OBJECT
 public:
  /// `sheetWindow` gives the window the Save Job sheet goes on.
  PreviousJobsWindow(AppDelegate& controller, std::function<QWidget*(SaveJobSheetParent)> sheetWindow);
  ~PreviousJobsWindow() override;

  /// File > Save Job... from the key window, File > Previous Jobs... and Window > Previous Jobs.
  void connectMenuCommands(ApplicationMenus& menus, std::function<KeyWindow()> keyWindow);
  /// Brings the window's own buttons up to date with the controller (a run started or ended).
  void validateMenuItems();

  // PreviousJobsView
  void showAlert(std::optional<std::string> message, std::optional<std::string> text) override;
  void showAlertInWindow(std::optional<std::string> message, std::optional<std::string> text) override;
  void showConfirmationSheet(const std::string& message, const std::string& confirmTitle,
                             const std::string& cancelTitle, std::function<void()> confirmed) override;
  void setSaveJobInfo(const std::string& text, bool red) override;
  void setSaveJobName(const std::string& name) override;
  void showSaveJobSheet(SaveJobSheetParent parent) override;
  void closeSaveJobSheet() override;
  void showPreviousJobsWindow() override;
  std::string searchFieldText() const override;
  std::int64_t searchTypeTag() const override;
  void setSearchFieldPlaceholder(const std::string& text) override;
  void focusSearchField() override;
  void reloadJobsTable() override;
  void reloadJobsRow(std::size_t row) override;
  void selectJobRows(const IndexSet& rows) override;
  void reloadFilesTable() override;
  void selectFileRows(const IndexSet& rows) override;
  void reloadOperationsTable() override;
  void setDeleteButtonEnabled(bool enabled) override;
  void setRestoreButtonTitle(const std::string& title) override;
  void setRestoreButtonEnabled(bool enabled) override;
  void setFilePathLabel(const std::string& text) override;
  void setDetailsLabel(const std::string& text) override;
  void setDetailsLabelHidden(bool hidden) override;
  void showSavedFileSheet() override;
  void closeSavedFileSheet() override;

  // The widgets, for the GUI tests.
  QComboBox* previousJobsWindowSearchTypeButton = nullptr;
  QLineEdit* previousJobsWindowJobsSearchField = nullptr;
  QTableView* previousJobsWindowJobsTableView = nullptr;
  QTableView* previousJobsWindowFilesTableView = nullptr;
  QListView* previousJobFileWindowOperationsTableView = nullptr;
  QPushButton* previousJobsWindowDeleteJobsButton = nullptr;
  QPushButton* previousJobsWindowRestoreOperationsButton = nullptr;
  SaveJobSheet* saveJobWindow() const { return saveJobSheet_; }
  SavedFileSheet* previousJobFileWindow() const { return savedFileSheet_; }

 private:
  PreviousJobs& jobs() { return controller_.previousJobs(); }
  void reportJobSelection();
  void reportFileSelection();

  AppDelegate& controller_;
  std::function<QWidget*(SaveJobSheetParent)> sheetWindow_;
  // Moves between the windows it is shown on, and goes with the one it was last on.
  QPointer<SaveJobSheet> saveJobSheet_;
  SavedFileSheet* savedFileSheet_ = nullptr;
  JobsTableModel* jobsModel_ = nullptr;
  SavedFilesTableModel* filesModel_ = nullptr;
  SavedOperationsTableModel* operationsModel_ = nullptr;
  bool applyingSelection_ = false;  // selections set by the controller are not reported back
};

}  // namespace quarlo
