// The main window: the input files list on the left; on the right the help box, or the
// operations list of the selected files with the preview panel beneath; Run, the progress
// bar and the status line at the bottom, and the job log in a panel. The window is the
// controller's humble view: it draws what the controller tells it through MainWindowView
// and forwards every click, key, selection change and drop to the controller.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QMainWindow>

#include "editor/AppDelegate.h"
#include "editor/MainWindowView.h"
#include "model/UserDefaults.h"
#include "ui/ApplicationMenus.h"

class QComboBox;
class QDockWidget;
class QLabel;
class QListView;
class QMimeData;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSplitter;
class QStackedWidget;
class QTableView;
class QToolButton;

namespace quarlo {

class FilesTableModel;
class LogTableModel;
class OperationDialogs;
class OperationsTableModel;
class PreviewTableModel;
class PreviewTableView;

class MainWindow : public QMainWindow, public MainWindowView {
  Q_OBJECT
 public:
  /// `defaults` are the user defaults the controller uses too; `menus` are the application's
  /// shared actions, whose Add Operation commands the window's own button offers too.
  MainWindow(UserDefaults& defaults, ApplicationMenus& menus, QWidget* parent = nullptr);
  ~MainWindow() override;

  /// Connects the window to its controller (made with this window as its view) and makes the
  /// operation windows over the controller's forms.
  void setController(AppDelegate& controller);

  // MainWindowView
  void showAlert(std::optional<std::string> message, std::optional<std::string> text) override;
  void showAlertInWindow(std::optional<std::string> message, std::optional<std::string> text) override;
  void showAlertInWindowThen(std::optional<std::string> message, std::optional<std::string> text,
                             std::function<void()> dismissed) override;
  void showOpenPanel(const OpenPanelOptions& options, OpenPanelCompletion done) override;
  void openOperationSheet(OperationWindow window) override;
  void closeOperationSheet(OperationWindow window) override;
  void setStatusLine(const std::string& text, std::int64_t type, bool clearButtonVisible) override;
  void setProgressIndicatorVisible(bool visible) override;
  void setProgressIndicatorValue(double percent) override;
  bool revealInFileManager(const std::vector<std::string>& paths) override;
  bool openWithDefaultApplication(const std::string& path) override;
  void terminateApplication() override;
  void reloadFilesTable() override;
  void selectFileRows(const IndexSet& rows) override;
  void selectOperationRows(const IndexSet& rows) override;
  void setFilesTableEnabled(bool enabled) override;
  void showRightSide(RightSide side) override;
  void reloadOperationsTable() override;
  void reloadOperationsRows(const IndexSet& rows) override;
  void setDeleteOperationButtonEnabled(bool enabled) override;
  void setRunButtonTitle(const std::string& title) override;
  void reloadLogTable() override;
  void setPreviewPathLabel(const std::string& text) override;
  void setPreviewTableColumns(PreviewTable table, const std::vector<PreviewColumn>& columns) override;
  void selectPreviewTableRow(PreviewTable table, std::int64_t row) override;
  void showPreviewView(std::int64_t tag) override;
  void selectPreviewType(std::int64_t tag) override;
  void setPreviewText(const std::string& text) override;

  // The widgets, for the GUI tests.
  QListView* filesTableView = nullptr;
  QPushButton* addFileButton = nullptr;
  QPushButton* removeFileButton = nullptr;
  QPushButton* showFileButton = nullptr;
  QStackedWidget* rightSide = nullptr;
  QWidget* rightSideHelpBox = nullptr;
  QWidget* rightSideMainBox = nullptr;
  QListView* operationsTableView = nullptr;
  QToolButton* addOperationButton = nullptr;
  QPushButton* deleteOperationButton = nullptr;
  QLabel* previewPanelInputFilePathLabel = nullptr;
  QComboBox* previewTypePopUpButton = nullptr;
  QStackedWidget* previewArea = nullptr;
  PreviewTableView* previewTableView = nullptr;
  PreviewTableView* previewOutputTableView = nullptr;
  QPlainTextEdit* previewTextView = nullptr;
  QPushButton* runButton = nullptr;
  QProgressBar* progressIndicator = nullptr;
  QLabel* statusLabel = nullptr;
  QToolButton* clearStatusLabelButton = nullptr;
  QTableView* logTableView = nullptr;
  QDockWidget* logPanel = nullptr;
  QSplitter* splitView = nullptr;
  OperationDialogs* operationDialogs() const { return dialogs_.get(); }

  /// Enables the window's buttons by the controller's rules, and tells the shell that the
  /// commands' states may have changed.
  void validateMenuItems();

 signals:
  /// The controller's state changed in a way that can enable or disable commands.
  void commandStatesChanged();

 private:
  void buildLeftPane();
  void buildRightPane();
  void buildBottomBar();
  void buildLogPanel();
  PreviewTableView* previewView(PreviewTable table) const;
  PreviewTableModel* previewModel(PreviewTable table) const;
  void filesDropped(const QMimeData* data, std::size_t row);
  void operationsDropped(const QMimeData* data, std::size_t row);
  void reportFileSelection();
  void reportOperationSelection();

  UserDefaults& defaults_;
  ApplicationMenus& menus_;
  AppDelegate* controller_ = nullptr;
  std::unique_ptr<OperationDialogs> dialogs_;
  FilesTableModel* filesModel_ = nullptr;
  OperationsTableModel* operationsModel_ = nullptr;
  PreviewTableModel* inputModel_ = nullptr;
  PreviewTableModel* outputModel_ = nullptr;
  LogTableModel* logModel_ = nullptr;
  bool applyingSelection_ = false;  // selections set by the controller are not reported back
};

}  // namespace quarlo
