// The Previous Jobs window: its widgets, and the view interface the controller draws through.
#include "ui/PreviousJobsWindow.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

#include "model/Localized.h"
#include "ui/DialogWidgets.h"
#include "ui/OperationRowDelegate.h"
#include "ui/PreviousJobsModels.h"
#include "ui/RowSelection.h"
#include "ui/SaveJobSheet.h"
#include "ui/SavedFileSheet.h"

namespace quarlo {
namespace {

// Builds the Previous Jobs window and stands between its widgets and the controller. What the user
// does goes out as calls on jobs(), and the controller answers through the view methods, which
// fill, select and enable the widgets. Selecting rows from code raises the same signal as a click,
// so the methods that reload or select jobs and files set applyingSelection_, and the two report
// methods stay silent meanwhile. The constructor registers the window with the controller last,
// when the widgets, models and sheets that the view methods use exist.
QString tr8(const char* english) { return qstr(localized(english)); }

// The setup shared by the jobs and files tables. setModel() does not take ownership, so the model
// needs an owner of its own; here the models are children of the window.
QTableView* newTable(QAbstractItemModel* model, QWidget* parent, const char* name) {
  auto* table = new QTableView(parent);
  table->setModel(model);
  table->setSelectionBehavior(QAbstractItemView::SelectRows);
  table->verticalHeader()->hide();
  table->horizontalHeader()->setStretchLastSection(true);
  table->setAccessibleName(qstr(localized(name)));
  return table;
}

}  // namespace

// The controller is kept by reference and has to outlive the window. sheetWindow is not called
// here but each time the save sheet opens, so the windows it returns need not exist yet.
PreviousJobsWindow::PreviousJobsWindow(AppDelegate& controller, std::function<QWidget*(SaveJobSheetParent)> sheetWindow)
    : controller_(controller), sheetWindow_(std::move(sheetWindow)) {
  setWindowTitle(tr8("Previous Jobs"));
  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);

  auto* searchBar = new QHBoxLayout;
  // Each entry is given with its searchType value, and searchTypeTag() reads the chosen one back
  // for the controller.
  previousJobsWindowSearchTypeButton = newTaggedPopUp({{searchType::JobName, localized("By Job Name")},
                                                       {searchType::Date, localized("By Date")},
                                                       {searchType::FilesInJob, localized("Files in Job")}},
                                                      central);
  previousJobsWindowSearchTypeButton->setAccessibleName(tr8("Search Type"));
  previousJobsWindowJobsSearchField = new QLineEdit(central);
  previousJobsWindowJobsSearchField->setPlaceholderText(tr8("Job name"));
  previousJobsWindowJobsSearchField->setAccessibleName(tr8("Search"));
  auto* searchLabel = new QLabel(tr8("&Search:"), central);
  // The & in the label makes S its shortcut key, and the buddy is the widget that gets the focus
  // from it.
  searchLabel->setBuddy(previousJobsWindowJobsSearchField);
  searchBar->addWidget(searchLabel);
  searchBar->addWidget(previousJobsWindowJobsSearchField, 1);
  searchBar->addWidget(previousJobsWindowSearchTypeButton);
  layout->addLayout(searchBar);

  auto* split = new QSplitter(Qt::Vertical, central);
  jobsModel_ = new JobsTableModel(jobs(), this);
  previousJobsWindowJobsTableView = newTable(jobsModel_, split, "Jobs");
  // The view does not take ownership of a delegate, so the table is passed as its parent to have
  // it deleted along with the table.
  previousJobsWindowJobsTableView->setItemDelegateForColumn(JobsTableModel::JobName,
                                                            new JobNameDelegate(previousJobsWindowJobsTableView));
  // Several jobs can be selected at once, which is why the selection is reported as a set of rows.
  previousJobsWindowJobsTableView->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // A double click selects the job alone; its name is edited by clicking it once selected, or F2.
  previousJobsWindowJobsTableView->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
  // Only the date needs a width: the name is the last section and stretches over the rest.
  previousJobsWindowJobsTableView->setColumnWidth(JobsTableModel::LastSaved, 170);
  split->addWidget(previousJobsWindowJobsTableView);

  auto* lower = new QSplitter(Qt::Horizontal, split);
  filesModel_ = new SavedFilesTableModel(jobs(), this);
  previousJobsWindowFilesTableView = newTable(filesModel_, lower, "Files");
  previousJobsWindowFilesTableView->setSelectionMode(QAbstractItemView::SingleSelection);
  previousJobsWindowFilesTableView->setEditTriggers(QAbstractItemView::NoEditTriggers);
  lower->addWidget(previousJobsWindowFilesTableView);
  operationsModel_ = new SavedOperationsTableModel(jobs(), this);
  previousJobFileWindowOperationsTableView = new QListView(lower);
  previousJobFileWindowOperationsTableView->setModel(operationsModel_);
  previousJobFileWindowOperationsTableView->setItemDelegate(new OperationRowDelegate(previousJobFileWindowOperationsTableView));
  // The list may then measure one row and use its size for the others, which holds because
  // OperationRowDelegate gives each row the same height.
  previousJobFileWindowOperationsTableView->setUniformItemSizes(true);
  // The operations are only looked at here, so their rows are not drawn as selected and show the
  // plain icons.
  previousJobFileWindowOperationsTableView->setSelectionMode(QAbstractItemView::NoSelection);
  previousJobFileWindowOperationsTableView->setAccessibleName(tr8("Operations"));
  lower->addWidget(previousJobFileWindowOperationsTableView);
  // Index 1 is the operations list; the files table keeps a factor of 0, so the list takes the
  // width gained when the window grows.
  lower->setStretchFactor(1, 2);
  split->addWidget(lower);
  layout->addWidget(split, 1);

  auto* buttons = new QHBoxLayout;
  previousJobsWindowDeleteJobsButton = new QPushButton(tr8("Delete"), central);
  previousJobsWindowDeleteJobsButton->setAccessibleName(tr8("Delete"));
  // No job is selected at the start; from then on the controller switches the button through
  // setDeleteButtonEnabled().
  previousJobsWindowDeleteJobsButton->setEnabled(false);
  previousJobsWindowRestoreOperationsButton = new QPushButton(tr8("Restore Operations"), central);
  previousJobsWindowRestoreOperationsButton->setAccessibleName(tr8("Restore Operations"));
  buttons->addWidget(previousJobsWindowDeleteJobsButton);
  buttons->addStretch();
  buttons->addWidget(previousJobsWindowRestoreOperationsButton);
  layout->addLayout(buttons);
  setCentralWidget(central);
  resize(820, 600);

  saveJobSheet_ = new SaveJobSheet([this](const std::string& name) { jobs().saveJobWindowSaveButtonClicked(name); },
                                   [this] { jobs().saveJobWindowCancelButtonClicked(); });
  savedFileSheet_ = new SavedFileSheet(this, [this] { jobs().previousJobFileWindowCancelButtonPressed(); });

  // The controller hears of the search text when editing ends, by Return or by leaving the field,
  // and not on each letter.
  connect(previousJobsWindowJobsSearchField, &QLineEdit::editingFinished, this,
          [this] { jobs().controlTextShouldEndEditing(); });
  // activated is emitted for a choice by the user only, not when code changes the current entry.
  connect(previousJobsWindowSearchTypeButton, &QComboBox::activated, this,
          [this] { jobs().previousJobsWindowSearchTypePopUpChanged(); });
  // The selection model comes into being with setModel(), so this has to follow newTable().
  // Setting another model on the table later would leave the connection on the old selection
  // model; reload() keeps the same one.
  connect(previousJobsWindowJobsTableView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          [this] { reportJobSelection(); });
  connect(previousJobsWindowFilesTableView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          [this] { reportFileSelection(); });
  connect(previousJobsWindowJobsTableView, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
    jobs().previousJobsWindowJobsTableViewDoubleClickOnRow(static_cast<std::size_t>(index.row()));
  });
  // No row is passed: the first press of the double click has selected it at the latest, and the
  // selection is reported separately.
  connect(previousJobsWindowFilesTableView, &QTableView::doubleClicked, this,
          [this] { jobs().previousJobsWindowFilesTableViewDoubleClickOnRow(); });
  connect(previousJobsWindowDeleteJobsButton, &QPushButton::clicked, this, [this] { jobs().deleteJobsButtonClicked(); });
  connect(previousJobsWindowRestoreOperationsButton, &QPushButton::clicked, this,
          [this] { jobs().previousJobFileWindowRestoreOperationsButtonPressed(); });
  jobs().setView(*this);
}

// The save sheet is created without this window as its owner, since it opens over different
// windows, so it is deleted here.
PreviousJobsWindow::~PreviousJobsWindow() { delete saveJobSheet_; }

// Meant to be called once, as a second call would connect the commands again. keyWindow is asked
// when Save Job is triggered, not now, because the window in front changes in between.
void PreviousJobsWindow::connectMenuCommands(ApplicationMenus& menus, std::function<KeyWindow()> keyWindow) {
  connect(menus.saveJob, &QAction::triggered, this, [this, keyWindow = std::move(keyWindow)] {
    // Any key window other than Main is treated as the clipboard data window.
    jobs().saveJobMenuItemClicked(keyWindow() == KeyWindow::Main ? SaveJobSheetParent::MainWindow
                                                                 : SaveJobSheetParent::ClipboardDataWindow);
  });
  // Two menu entries lead to the same command.
  for (QAction* command : {menus.previousJobs, menus.previousJobsWindow}) {
    connect(command, &QAction::triggered, this, [this] { jobs().previousJobsWindowMenuItemActionClicked(); });
  }
}

void PreviousJobsWindow::validateMenuItems() { jobs().updateRestoreButton(); }

void PreviousJobsWindow::reportJobSelection() {
  // The whole selection is read from the table and passed on, not just the rows that the signal
  // names as changed.
  if (!applyingSelection_) jobs().jobsTableSelectionDidChange(selectedRowsOf(previousJobsWindowJobsTableView));
}

void PreviousJobsWindow::reportFileSelection() {
  if (!applyingSelection_) jobs().filesTableSelectionDidChange(selectedRowsOf(previousJobsWindowFilesTableView));
}

// exec() runs its own event loop and returns once the alert is dismissed, so the caller waits and
// the box can live on the stack. A part that is not given is left empty.
void PreviousJobsWindow::showAlert(std::optional<std::string> message, std::optional<std::string> text) {
  // At launch the window is not shown yet; the alert then stands on its own.
  QMessageBox box(isVisible() ? this : nullptr);
  if (message) box.setText(qstr(*message));
  if (text) box.setInformativeText(qstr(*text));
  box.exec();
}

// Unlike showAlert() this returns at once. The box therefore lives on the heap and deletes itself
// when closed, and it blocks only this window and not the whole application.
void PreviousJobsWindow::showAlertInWindow(std::optional<std::string> message, std::optional<std::string> text) {
  auto* box = new QMessageBox(this);
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setWindowModality(Qt::WindowModal);
  if (message) box->setText(qstr(*message));
  if (text) box->setInformativeText(qstr(*text));
  box->open();
}

// Returns before the user has answered; confirmed runs later, from the event loop, so whatever it
// captures must still be alive then.
void PreviousJobsWindow::showConfirmationSheet(const std::string& message, const std::string& confirmTitle,
                                               const std::string& cancelTitle, std::function<void()> confirmed) {
  auto* box = new QMessageBox(this);
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setWindowModality(Qt::WindowModal);
  box->setText(qstr(message));
  QPushButton* confirm = box->addButton(qstr(confirmTitle), QMessageBox::DestructiveRole);
  // The reject role also makes this the button that Escape stands for, so leaving the box that way
  // does not confirm.
  QPushButton* cancel = box->addButton(qstr(cancelTitle), QMessageBox::RejectRole);
  confirm->setAccessibleName(confirm->text());
  cancel->setAccessibleName(cancel->text());
  // Return pressed without looking cancels instead of confirming.
  box->setDefaultButton(cancel);
  // The callback is moved into the lambda because the box outlives this call. With this window as
  // context the connection ends if the window is destroyed first.
  connect(box, &QMessageBox::buttonClicked, this, [confirm, confirmed = std::move(confirmed)](QAbstractButton* button) {
    if (button == confirm) confirmed();
  });
  box->open();
}

void PreviousJobsWindow::setSaveJobInfo(const std::string& text, bool red) { saveJobSheet_->setInfo(text, red); }

void PreviousJobsWindow::setSaveJobName(const std::string& name) { saveJobSheet_->setJobName(name); }

// The parent window is looked up on each opening, so one sheet serves both the main and the
// clipboard data window.
void PreviousJobsWindow::showSaveJobSheet(SaveJobSheetParent parent) { saveJobSheet_->openOn(sheetWindow_(parent)); }

void PreviousJobsWindow::closeSaveJobSheet() { saveJobSheet_->done(QDialog::Rejected); }

void PreviousJobsWindow::showPreviousJobsWindow() {
  show();
  raise();
  activateWindow();
}

std::string PreviousJobsWindow::searchFieldText() const { return stdstr(previousJobsWindowJobsSearchField->text()); }

std::int64_t PreviousJobsWindow::searchTypeTag() const { return selectedTag(previousJobsWindowSearchTypeButton); }

void PreviousJobsWindow::setSearchFieldPlaceholder(const std::string& text) {
  previousJobsWindowJobsSearchField->setPlaceholderText(qstr(text));
}

void PreviousJobsWindow::focusSearchField() { previousJobsWindowJobsSearchField->setFocus(); }

void PreviousJobsWindow::reloadJobsTable() {
  applyingSelection_ = true;
  // The reset drops the table's selection, so rows that should stay selected have to be set again
  // with selectJobRows().
  jobsModel_->reload();
  applyingSelection_ = false;
}

// Redraws a single row and leaves the selection and the scroll position alone, which a full reload
// would not.
void PreviousJobsWindow::reloadJobsRow(std::size_t row) { jobsModel_->rowChanged(row); }

// The controller is not told of this selection, as it is the one asking for it. The flag is put
// down at the end and not restored to its earlier value, so these methods must not be nested in
// one another.
void PreviousJobsWindow::selectJobRows(const IndexSet& rows) {
  applyingSelection_ = true;
  selectRowsOf(previousJobsWindowJobsTableView, rows);
  applyingSelection_ = false;
}

void PreviousJobsWindow::reloadFilesTable() {
  applyingSelection_ = true;
  filesModel_->reload();
  applyingSelection_ = false;
}

void PreviousJobsWindow::selectFileRows(const IndexSet& rows) {
  applyingSelection_ = true;
  selectRowsOf(previousJobsWindowFilesTableView, rows);
  applyingSelection_ = false;
}

// No flag is needed here: the list allows no selection, and no selection signal of it is
// connected.
void PreviousJobsWindow::reloadOperationsTable() { operationsModel_->reload(); }

void PreviousJobsWindow::setDeleteButtonEnabled(bool enabled) { previousJobsWindowDeleteJobsButton->setEnabled(enabled); }

void PreviousJobsWindow::setRestoreButtonTitle(const std::string& title) {
  previousJobsWindowRestoreOperationsButton->setText(qstr(title));
  // The constructor gave the button an accessible name of its own, which does not follow the text;
  // without this a screen reader would go on reading the old title.
  previousJobsWindowRestoreOperationsButton->setAccessibleName(qstr(title));
}

void PreviousJobsWindow::setRestoreButtonEnabled(bool enabled) {
  previousJobsWindowRestoreOperationsButton->setEnabled(enabled);
}

void PreviousJobsWindow::setFilePathLabel(const std::string& text) {
  // The sheet exists from the constructor on, so its labels can be filled before it is shown.
  savedFileSheet_->previousJobFileWindowFilePathLabel->setText(qstr(text));
}

void PreviousJobsWindow::setDetailsLabel(const std::string& text) {
  savedFileSheet_->previousJobFileWindowDetailsLabel->setText(qstr(text));
}

void PreviousJobsWindow::setDetailsLabelHidden(bool hidden) {
  savedFileSheet_->previousJobFileWindowDetailsLabel->setHidden(hidden);
}

void PreviousJobsWindow::showSavedFileSheet() { savedFileSheet_->open(); }

void PreviousJobsWindow::closeSavedFileSheet() { savedFileSheet_->done(QDialog::Rejected); }

}  // namespace quarlo
