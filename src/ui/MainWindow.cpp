// The main window: its widgets, and the view interface the controller draws through.
#include "ui/MainWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStackedWidget>
#include <QTableView>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QShortcut>

#include "editor/MainWindowDefaults.h"
#include "editor/ReformatFormatPopUps.h"
#include "model/Localized.h"
#include "model/OperationCode.h"
#include "ui/DialogWidgets.h"
#include "ui/FileManagerReveal.h"
#include "ui/HelpButton.h"
#include "ui/MainWindowModels.h"
#include "ui/OperationDialogs.h"
#include "ui/OperationRowDelegate.h"
#include "ui/PreviewTableView.h"
#include "ui/RowMoves.h"
#include "ui/RowSelection.h"

// The icons are compiled into this static library; a static library's resources are
// registered only when something names them.
static void initIconResources() { Q_INIT_RESOURCE(icons); }

namespace quarlo {
namespace {

// Looks up the localized text for an English string and converts it to a QString for the widgets.
QString tr8(const char* english) { return qstr(localized(english)); }

// The help box: it invites the user to drop files on it, so it takes them, after the listed ones.
class FileDropBox : public QLabel {
 public:
  // The drop handler is passed in, so the box needs to know nothing of the window or the job.
  FileDropBox(const QString& text, std::function<void(const QMimeData*)> drop, QWidget* parent)
      : QLabel(text, parent), drop_(std::move(drop)) {
    setAcceptDrops(true);
  }

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override {
    // Drags without URLs, such as ones that carry only list rows, are not accepted, so no drop
    // follows for them.
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
  }
  void dragMoveEvent(QDragMoveEvent* event) override {
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
  }
  void dropEvent(QDropEvent* event) override {
    // The handler runs inside the event, while the mime data is still valid; it must not keep the
    // pointer.
    drop_(event->mimeData());
    event->acceptProposedAction();
  }

 private:
  std::function<void(const QMimeData*)> drop_;
};

// A list's label with a help button beside it.
QHBoxLayout* labelWithHelp(const QString& label, const QString& help, QWidget* parent) {
  // The row has no parent yet, so the caller has to add it to a layout. The stretch of 1 gives the
  // label the spare width and pushes the button to the far end.
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(label, parent), 1);
  row->addWidget(new HelpButton(help, parent));
  return row;
}

}  // namespace

// The window is built before it has a controller, so the handlers connected here test controller_
// before they use it. The order matters: the panes need the splitter, and the bottom bar must
// exist before it is added to the layout.
MainWindow::MainWindow(UserDefaults& defaults, ApplicationMenus& menus, QWidget* parent)
    : QMainWindow(parent), defaults_(defaults), menus_(menus) {
  initIconResources();
  setWindowTitle(QStringLiteral("Quarlo"));
  splitView = new QSplitter(Qt::Horizontal, this);
  // The left pane must be built first: the order in which the panes join the splitter fixes the
  // indexes 0 and 1 that the stretch factors and sizes below rely on.
  buildLeftPane();
  buildRightPane();
  // The left pane keeps its width when the window is resized; the right pane takes the rest.
  splitView->setStretchFactor(0, 0);
  splitView->setStretchFactor(1, 1);
  // Keeps the user from dragging a pane down to nothing.
  splitView->setChildrenCollapsible(false);
  splitView->setSizes({240, 760});
  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  layout->addWidget(splitView, 1);
  setCentralWidget(central);
  buildBottomBar();
  // The bar is a local of buildBottomBar and is reached here through its label, so statusLabel
  // must remain a direct child of the bar.
  layout->addWidget(statusLabel->parentWidget());
  buildLogPanel();
  resize(1100, 720);
}

// Defined here, where OperationDialogs is a complete type, because the unique_ptr in dialogs_ must
// be able to delete it.
MainWindow::~MainWindow() = default;

// Builds the file list with its buttons. The list shows and the buttons ask; the changes
// themselves are made by the job editor.
void MainWindow::buildLeftPane() {
  auto* pane = new QWidget(splitView);
  auto* layout = new QVBoxLayout(pane);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addLayout(labelWithHelp(tr8("Input Files"),
                                  tr8("The files of the job. Each has its own operations, which turn it into one "
                                      "output file in the output folder when the job runs. Add files with Add... or "
                                      "drop them here from the file manager; drag them to change their order."),
                                  pane));
  // The model hands a drop and its target row to filesDropped, the same path that the help box
  // uses.
  filesModel_ = new FilesTableModel(controller_, [this](const QMimeData* data, std::size_t row) { filesDropped(data, row); }, this);
  filesTableView = new QListView(pane);
  filesTableView->setModel(filesModel_);
  filesTableView->setSelectionMode(QAbstractItemView::ExtendedSelection);
  filesTableView->setDragDropMode(QAbstractItemView::DragDrop);
  // After a move drag, Qt's item view removes the dragged rows from the model itself. With a copy
  // the reordering is left to the job editor.
  filesTableView->setDefaultDropAction(Qt::CopyAction);
  filesTableView->setDropIndicatorShown(true);
  filesTableView->setAcceptDrops(true);
  filesTableView->setAccessibleName(tr8("Input Files"));
  layout->addWidget(filesTableView, 1);
  auto* buttons = new QHBoxLayout;
  addFileButton = new QPushButton(tr8("Add..."), pane);
  removeFileButton = new QPushButton(tr8("Remove"), pane);
  showFileButton = new QPushButton(tr8("Show"), pane);
  for (QPushButton* button : {addFileButton, removeFileButton, showFileButton}) buttons->addWidget(button);
  layout->addLayout(buttons);
  splitView->addWidget(pane);

  // This must come after setModel, which gives the view a new selection model; a connection made
  // earlier would listen to the wrong one.
  connect(filesTableView->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { reportFileSelection(); });
  connect(filesTableView, &QListView::doubleClicked, this, [this] {
    // No row is passed; the editor works from the selection that was reported to it.
    if (controller_) controller_->jobEditor().filesTableViewDoubleClickOnRow();
  });
  connect(addFileButton, &QPushButton::clicked, this, [this] {
    if (controller_) controller_->jobEditor().addInputFileMenuItemClicked();
  });
  connect(removeFileButton, &QPushButton::clicked, this, [this] {
    if (controller_) controller_->jobEditor().removeSelectedInputFilesMenuItemClicked();
  });
  connect(showFileButton, &QPushButton::clicked, this, [this] {
    if (controller_) controller_->jobEditor().showInFinderButtonPressed();
  });
}

// The right side is a stack of two pages, the help box and the main box with operations above and
// preview below; showRightSide switches between them.
void MainWindow::buildRightPane() {
  rightSide = new QStackedWidget(splitView);
  rightSideHelpBox = new FileDropBox(
      tr8("Add input files with the Add... button, or drop them here from the file manager.\n"
          "Select a file to see its operations and a preview of its lines."),
      [this](const QMimeData* data) {
        // The row equals the number of listed files, so the drop lands at the end: with 3 files,
        // rows 0 to 2 are taken and the new ones start at row 3.
        if (controller_) filesDropped(data, controller_->jobEditor().inputFilesArray().size());
      },
      rightSide);
  // The cast holds because the object was created just above as a FileDropBox, which is a QLabel.
  static_cast<QLabel*>(rightSideHelpBox)->setAlignment(Qt::AlignCenter);
  static_cast<QLabel*>(rightSideHelpBox)->setWordWrap(true);
  rightSide->addWidget(rightSideHelpBox);

  rightSideMainBox = new QWidget(rightSide);
  auto* main = new QVBoxLayout(rightSideMainBox);
  main->setContentsMargins(0, 0, 0, 0);
  auto* vertical = new QSplitter(Qt::Vertical, rightSideMainBox);

  auto* operations = new QWidget(vertical);
  auto* operationsLayout = new QVBoxLayout(operations);
  operationsLayout->setContentsMargins(0, 0, 0, 0);
  operationsModel_ = new OperationsTableModel(controller_, [this](const QMimeData* data, std::size_t row) { operationsDropped(data, row); }, this);
  operationsTableView = new QListView(operations);
  operationsTableView->setModel(operationsModel_);
  operationsTableView->setItemDelegate(new OperationRowDelegate(operationsTableView));
  operationsTableView->setSelectionMode(QAbstractItemView::ExtendedSelection);
  operationsTableView->setDragDropMode(QAbstractItemView::DragDrop);
  operationsTableView->setDefaultDropAction(Qt::CopyAction);
  operationsTableView->setDropIndicatorShown(true);
  // The view may then take the size of one row for all of them, so the delegate has to give each
  // row the same height.
  operationsTableView->setUniformItemSizes(true);
  operationsTableView->setAccessibleName(tr8("Operations"));
  // Delete deletes operations only here, so that it still deletes text and files elsewhere.
  operationsTableView->addAction(menus_.deleteOperation);
  operationsLayout->addWidget(operationsTableView, 1);
  auto* operationButtons = new QHBoxLayout;
  addOperationButton = new QToolButton(operations);
  addOperationButton->setText(tr8("Add Operation"));
  // The menu opens on the press itself, so the button needs no clicked handler.
  addOperationButton->setPopupMode(QToolButton::InstantPopup);
  addOperationButton->setMenu(menus_.newAddOperationMenu(addOperationButton));
  deleteOperationButton = new QPushButton(tr8("Delete"), operations);
  // Disabled until the controller calls setDeleteOperationButtonEnabled.
  deleteOperationButton->setEnabled(false);
  operationButtons->addWidget(addOperationButton);
  operationButtons->addWidget(deleteOperationButton);
  operationButtons->addStretch();
  operationButtons->addWidget(new HelpButton(
      tr8("The operations of the selected file, in the order they act on each line. Double-click an operation, "
          "or press Return on it, to change it; with several files selected, the first and last rows stand for "
          "the initial and final operations of all of them."),
      operations));
  operationsLayout->addLayout(operationButtons);
  vertical->addWidget(operations);

  auto* preview = new QWidget(vertical);
  auto* previewLayout = new QVBoxLayout(preview);
  previewLayout->setContentsMargins(0, 0, 0, 0);
  auto* previewHeader = new QHBoxLayout;
  previewPanelInputFilePathLabel = new QLabel(preview);
  previewPanelInputFilePathLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
  // The tags are the ones showPreviewView switches on and the preview panel receives: 0 and 3 lead
  // to the text view, 1 and 2 to the two tables.
  previewTypePopUpButton = newTaggedPopUp({{0, localized("Input Text")},
                                           {1, localized("Input Table")},
                                           {2, localized("Output Table")},
                                           {3, localized("Output Text")}},
                                          preview);
  // Matches the page chosen for previewArea below, so that the pop-up and the visible view agree
  // from the start.
  selectTag(previewTypePopUpButton, 1);
  previewHeader->addWidget(previewPanelInputFilePathLabel, 1);
  previewHeader->addWidget(previewTypePopUpButton);
  previewLayout->addLayout(previewHeader);
  previewArea = new QStackedWidget(preview);
  previewTextView = new QPlainTextEdit(previewArea);
  previewTextView->setReadOnly(true);
  previewTextView->setLineWrapMode(QPlainTextEdit::NoWrap);
  previewTextView->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  previewTextView->setAccessibleName(tr8("Preview text"));
  previewTypePopUpButton->setAccessibleName(tr8("Preview type"));
  // Input and output each have their own model and view, so switching the preview type changes
  // only the visible page and leaves columns and scroll positions alone.
  inputModel_ = new PreviewTableModel(controller_, PreviewTable::Input, this);
  outputModel_ = new PreviewTableModel(controller_, PreviewTable::Output, this);
  previewTableView = new PreviewTableView(PreviewTable::Input, previewArea);
  previewTableView->setModel(inputModel_);
  previewOutputTableView = new PreviewTableView(PreviewTable::Output, previewArea);
  previewOutputTableView->setModel(outputModel_);
  previewTableView->setAccessibleName(tr8("Input preview"));
  previewOutputTableView->setAccessibleName(tr8("Output preview"));
  previewArea->addWidget(previewTextView);
  previewArea->addWidget(previewTableView);
  previewArea->addWidget(previewOutputTableView);
  previewArea->setCurrentWidget(previewTableView);
  previewLayout->addWidget(previewArea, 1);
  vertical->addWidget(preview);
  vertical->setStretchFactor(0, 1);
  vertical->setStretchFactor(1, 1);
  main->addWidget(vertical);
  rightSide->addWidget(rightSideMainBox);
  splitView->addWidget(rightSide);

  // As with the files, the connection has to follow setModel.
  connect(operationsTableView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          [this] { reportOperationSelection(); });
  connect(operationsTableView, &QListView::doubleClicked, this, [this] {
    if (controller_) controller_->jobEditor().operationsTableViewDoubleClickOnRow();
  });
  // Return and the keypad's Enter are different keys in Qt, so each gets a shortcut.
  // WidgetShortcut limits them to the time the list itself has the focus, which leaves the keys
  // free for other widgets.
  for (const QKeySequence& key : {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)}) {
    auto* open = new QShortcut(key, operationsTableView, nullptr, nullptr, Qt::WidgetShortcut);
    connect(open, &QShortcut::activated, this, [this] {
      if (controller_) controller_->jobEditor().showOperationWindow();
    });
  }
  connect(deleteOperationButton, &QPushButton::clicked, this, [this] {
    if (controller_) controller_->jobEditor().deleteOperationButtonClicked();
  });
  // The activated signal comes only from a choice by the user, not from a change made in code, so
  // selectPreviewType does not come back to the panel as a click.
  connect(previewTypePopUpButton, &QComboBox::activated, this, [this] {
    if (controller_) controller_->previewPanel().previewTypeMenuItemClicked(selectedTag(previewTypePopUpButton));
  });
}

// Builds the run button, progress bar and status line. The progress bar and the clear button start
// hidden and appear when the controller asks for them.
void MainWindow::buildBottomBar() {
  auto* bar = new QWidget(this);
  auto* layout = new QHBoxLayout(bar);
  layout->setContentsMargins(0, 0, 0, 0);
  runButton = new QPushButton(tr8("Run Job"), bar);
  progressIndicator = new QProgressBar(bar);
  // The range is in percent, as setProgressIndicatorValue expects.
  progressIndicator->setRange(0, 100);
  progressIndicator->setMaximumWidth(200);
  progressIndicator->hide();
  statusLabel = new QLabel(bar);
  statusLabel->setAccessibleName(tr8("Status"));
  clearStatusLabelButton = new QToolButton(bar);
  clearStatusLabelButton->setText(QStringLiteral("\u2715"));
  clearStatusLabelButton->setToolTip(tr8("Clear status"));
  clearStatusLabelButton->setAccessibleName(tr8("Clear status"));
  clearStatusLabelButton->hide();
  layout->addWidget(runButton);
  layout->addWidget(progressIndicator);
  layout->addWidget(statusLabel, 1);
  layout->addWidget(clearStatusLabelButton);
  connect(runButton, &QPushButton::clicked, this, [this] {
    if (controller_) controller_->runControl().runButtonPressed();
    // Pressing the button can start or stop work, and with it change which commands are allowed.
    validateMenuItems();
  });
  connect(clearStatusLabelButton, &QToolButton::clicked, this, [this] {
    if (controller_) controller_->runControl().clearStatusLabelButtonClicked();
  });
}

void MainWindow::buildLogPanel() {
  logPanel = new QDockWidget(tr8("Job Log"), this);
  // QMainWindow identifies a dock by its object name when it saves and restores its layout, so the
  // name should stay stable.
  logPanel->setObjectName(QStringLiteral("jobLogPanel"));
  logModel_ = new LogTableModel(controller_, this);
  logTableView = new QTableView(logPanel);
  logTableView->setModel(logModel_);
  logTableView->setAccessibleName(tr8("Job Log"));
  logTableView->setEditTriggers(QAbstractItemView::NoEditTriggers);
  logTableView->setSelectionBehavior(QAbstractItemView::SelectRows);
  logTableView->verticalHeader()->hide();
  logTableView->horizontalHeader()->setStretchLastSection(true);
  // Compact rows of 20 pixels; the hidden vertical header still sets the row height.
  logTableView->verticalHeader()->setDefaultSectionSize(20);
  logPanel->setWidget(logTableView);
  addDockWidget(Qt::BottomDockWidgetArea, logPanel);
}

// Asks the controller again which commands apply and then signals the change, so whoever listens
// can update too. Call it after anything that may affect the rules; the signal goes out even if no
// state changed.
void MainWindow::validateMenuItems() {
  // The buttons are clicked in this window, so they follow the rules for it as key window.
  const auto rule = [this](MenuCommand command) {
    // Without a controller each command counts as not allowed, so the buttons start disabled.
    return controller_ != nullptr && controller_->validateMenuItem(command, KeyWindow::Main);
  };
  addFileButton->setEnabled(rule(MenuCommand::AddInputFile));
  removeFileButton->setEnabled(rule(MenuCommand::RemoveSelectedInputFiles));
  emit commandStatesChanged();
}

// Completes the window. The controller is kept by address and must outlive its use here. The
// stored pointer has to be set first, since the dialog handlers and the validation at the end go
// through it.
void MainWindow::setController(AppDelegate& controller) {
  controller_ = &controller;
  dialogs_ = std::make_unique<OperationDialogs>(controller.jobEditor().operationWindows(),
                                                reformatFormatPopUpItems(currentFormatSampleSettings()), this);
  // These handlers use controller_ without a test, which holds because it was set above.
  dialogs_->setHandlers([this](OperationWindow w) { controller_->jobEditor().operationsWindowDoneButtonClicked(w); },
                        [this](OperationWindow w) { controller_->jobEditor().operationsWindowCancelButtonClicked(w); });
  previewTableView->setPreviewPanel(&controller.previewPanel());
  previewOutputTableView->setPreviewPanel(&controller.previewPanel());
  // The lists were built before there was a controller, so they are reloaded now to show its data.
  filesModel_->reload();
  operationsModel_->reload();
  logModel_->reload();
  validateMenuItems();
}

void MainWindow::reportFileSelection() {
  // Selections made by the window on the controller's behalf also fire the signal. The flag stops
  // them here; otherwise they would be reported back as if the user had made them.
  if (applyingSelection_ || controller_ == nullptr) return;
  controller_->jobEditor().filesTableSelectionDidChange(selectedRowsOf(filesTableView));
  validateMenuItems();
}

// Uses the same guard as the file list, for the same reason.
void MainWindow::reportOperationSelection() {
  if (applyingSelection_ || controller_ == nullptr) return;
  controller_->jobEditor().operationsTableSelectionDidChange(selectedRowsOf(operationsTableView));
}

// Handles two kinds of drop on one list: rows dragged within the list, which are moved, and files
// from outside, which are added at the row.
void MainWindow::filesDropped(const QMimeData* data, std::size_t row) {
  if (controller_ == nullptr) return;
  JobEditor& editor = controller_->jobEditor();
  // The list's own format is tested first and ends in a return even if its rows cannot be read, so
  // such a drag is never taken for a file drop.
  if (data->hasFormat(kInputFilesDataType)) {
    if (const std::optional<IndexSet> dragged = draggedRows(data, kInputFilesDataType)) {
      editor.filesTableViewAcceptDrop(*dragged, row);
    }
    return;
  }
  std::vector<std::string> paths;
  // URLs that are not local files are skipped: two files and one web address give two paths. If
  // none remain, the editor is not called.
  for (const QUrl& url : data->urls()) {
    if (url.isLocalFile()) paths.push_back(stdstr(url.toLocalFile()));
  }
  if (!paths.empty()) editor.filesTableViewAcceptFileDrop(paths, row);
}

// Operations accept just their own row format; for other data draggedRows yields no value and
// nothing happens.
void MainWindow::operationsDropped(const QMimeData* data, std::size_t row) {
  if (controller_ == nullptr) return;
  if (const std::optional<IndexSet> dragged = draggedRows(data, kOperationsDataType)) {
    controller_->jobEditor().operationsTableViewAcceptDrop(*dragged, row);
  }
}

// Blocks the caller in a nested event loop until the alert is dismissed, so other events can be
// handled before this returns.
void MainWindow::showAlert(std::optional<std::string> message, std::optional<std::string> text) {
  QMessageBox box(this);
  if (message) box.setText(qstr(*message));
  if (text) box.setInformativeText(qstr(*text));
  box.exec();
}

// Returns at once. The empty function stands in for a callback, because showAlertInWindowThen
// calls the one it is given without testing it.
void MainWindow::showAlertInWindow(std::optional<std::string> message, std::optional<std::string> text) {
  showAlertInWindowThen(std::move(message), std::move(text), [] {});
}

// Shows an alert that blocks only this window and returns immediately; dismissed runs later,
// however the box is closed. It must hold a function, since calling an empty std::function throws.
void MainWindow::showAlertInWindowThen(std::optional<std::string> message, std::optional<std::string> text,
                                       std::function<void()> dismissed) {
  // The box has to live on the heap because it outlasts this call; it deletes itself on closing.
  auto* box = new QMessageBox(this);
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setWindowModality(Qt::WindowModal);
  if (message) box->setText(qstr(*message));
  if (text) box->setInformativeText(qstr(*text));
  connect(box, &QMessageBox::finished, this, [dismissed = std::move(dismissed)] { dismissed(); });
  box->open();
}

// Opens the file panel without blocking. The result arrives through done: the chosen paths, or no
// value if the panel was cancelled.
void MainWindow::showOpenPanel(const OpenPanelOptions& options, OpenPanelCompletion done) {
  auto* panel = new QFileDialog(this, qstr(options.title));
  panel->setAttribute(Qt::WA_DeleteOnClose);
  panel->setWindowModality(Qt::WindowModal);
  // The desktop's own dialog where the session offers one; Qt's where there is no screen.
  if (QGuiApplication::platformName() == QLatin1String("offscreen")) panel->setOption(QFileDialog::DontUseNativeDialog);
  if (!options.prompt.empty()) panel->setLabelText(QFileDialog::Accept, qstr(options.prompt));
  // The folder mode applies only if files are excluded. When both are allowed, the file branch
  // below wins.
  if (options.canChooseDirectories && !options.canChooseFiles) {
    panel->setFileMode(QFileDialog::Directory);
    panel->setOption(QFileDialog::ShowDirsOnly);
  } else {
    panel->setFileMode(options.allowsMultipleSelection ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
  }
  // The types become one filter: "csv" and "txt" give "*.csv *.txt". It comes first and so is the
  // one in force at the start, with all files as the second choice.
  if (!options.allowedFileTypes.empty()) {
    QStringList patterns;
    for (const std::string& type : options.allowedFileTypes) patterns << QStringLiteral("*.") + qstr(type);
    panel->setNameFilters({patterns.join(QLatin1Char(' ')), tr8("All Files (*)")});
  }
  // Copies of the handler share this one completion, so the function itself need not be copied
  // with them.
  auto shared = std::make_shared<OpenPanelCompletion>(std::move(done));
  connect(panel, &QFileDialog::finished, this, [panel, shared](int result) {
    // The finished signal comes for both outcomes, so a cancel must be told apart here, before the
    // selected files are read.
    if (result != QDialog::Accepted) {
      (*shared)(std::nullopt);
      return;
    }
    std::vector<std::string> paths;
    for (const QString& path : panel->selectedFiles()) paths.push_back(stdstr(path));
    (*shared)(paths);
  });
  panel->open();
}

// The operation dialogs exist only after setController, so this and closeOperationSheet must not
// be called earlier.
void MainWindow::openOperationSheet(OperationWindow window) { dialogs_->open(window); }

void MainWindow::closeOperationSheet(OperationWindow window) { dialogs_->close(window); }

void MainWindow::setStatusLine(const std::string& text, std::int64_t type, bool clearButtonVisible) {
  statusLabel->setText(qstr(text));
  // Types 1 and 2 are shown in red, all others in the muted placeholder colour.
  const bool problem = type == 1 || type == 2;
  QPalette palette = statusLabel->palette();
  // The normal colour is taken from the application's palette, not the label's, so a red message
  // leaves no trace in the next one.
  palette.setColor(QPalette::WindowText, problem ? QColor(Qt::red) : QApplication::palette().color(QPalette::PlaceholderText));
  statusLabel->setPalette(palette);
  clearStatusLabelButton->setVisible(clearButtonVisible);
}

void MainWindow::setProgressIndicatorVisible(bool visible) {
  progressIndicator->setVisible(visible);
  validateMenuItems();  // the progress comes and goes with a run, and with it the commands
  // The run's thread is reaped right after the indicator is hidden; only then does the
  // controller see the run as over.
  if (!visible) QMetaObject::invokeMethod(this, &MainWindow::validateMenuItems, Qt::QueuedConnection);
}

// The fraction is cut off, not rounded: 99.9 shows as 99, and 100 appears only when the value
// reaches it.
void MainWindow::setProgressIndicatorValue(double percent) { progressIndicator->setValue(static_cast<int>(percent)); }

bool MainWindow::revealInFileManager(const std::vector<std::string>& paths) { return showItemsInFileManager(paths); }

bool MainWindow::openWithDefaultApplication(const std::string& path) {
  return QDesktopServices::openUrl(QUrl::fromLocalFile(qstr(path)));
}

// The quit is queued, so the code that asked for it can return first and the event loop handles it
// afterwards.
void MainWindow::terminateApplication() { QMetaObject::invokeMethod(qApp, &QApplication::quit, Qt::QueuedConnection); }

// Selection changes caused by the reload itself are not reported to the controller; the flag
// covers exactly that call.
void MainWindow::reloadFilesTable() {
  applyingSelection_ = true;
  filesModel_->reload();
  applyingSelection_ = false;
  validateMenuItems();
}

// Shows a selection the controller already knows. As reportFileSelection returns early under the
// flag, the commands are validated here instead.
void MainWindow::selectFileRows(const IndexSet& rows) {
  applyingSelection_ = true;
  selectRowsOf(filesTableView, rows);
  applyingSelection_ = false;
  validateMenuItems();
}

// The same guard for the operations list, so the controller does not hear its own selection back.
void MainWindow::selectOperationRows(const IndexSet& rows) {
  applyingSelection_ = true;
  selectRowsOf(operationsTableView, rows);
  applyingSelection_ = false;
}

void MainWindow::setFilesTableEnabled(bool enabled) { filesTableView->setEnabled(enabled); }

void MainWindow::showRightSide(RightSide side) {
  rightSide->setCurrentWidget(side == RightSide::Help ? rightSideHelpBox : rightSideMainBox);
}

// Guarded like reloadFilesTable, since a reload can disturb the selection.
void MainWindow::reloadOperationsTable() {
  applyingSelection_ = true;
  operationsModel_->reload();
  applyingSelection_ = false;
}

// Refreshes just the given rows, for changes that leave the number and order of operations as they
// were.
void MainWindow::reloadOperationsRows(const IndexSet& rows) { operationsModel_->rowsChanged(rows); }

void MainWindow::setDeleteOperationButtonEnabled(bool enabled) {
  deleteOperationButton->setEnabled(enabled);
  // The menu commands may depend on the same state as the button, so their listeners are told as
  // well.
  emit commandStatesChanged();
}

void MainWindow::setRunButtonTitle(const std::string& title) {
  runButton->setText(qstr(title));
  validateMenuItems();
}

void MainWindow::reloadLogTable() {
  logModel_->reload();
  // Keeps the last log row in view after each reload, so the user can follow a run.
  logTableView->scrollToBottom();
  validateMenuItems();
}

void MainWindow::setPreviewPathLabel(const std::string& text) { previewPanelInputFilePathLabel->setText(qstr(text)); }

PreviewTableView* MainWindow::previewView(PreviewTable table) const {
  return table == PreviewTable::Input ? previewTableView : previewOutputTableView;
}

PreviewTableModel* MainWindow::previewModel(PreviewTable table) const {
  return table == PreviewTable::Input ? inputModel_ : outputModel_;
}

// Replaces a table's columns while keeping its selected row where possible. The view goes back to
// its top left corner.
void MainWindow::setPreviewTableColumns(PreviewTable table, const std::vector<PreviewColumn>& columns) {
  PreviewTableView* view = previewView(table);
  // Read before the columns are replaced, because that may drop the selection.
  const std::optional<std::int64_t> selected = view->selectedRow();
  previewModel(table)->setColumns(columns);
  // Widths can be set only once the model has the new columns, since the view's sections come from
  // it.
  for (std::size_t column = 0; column < columns.size(); ++column) {
    view->setColumnWidth(static_cast<int>(column), columns[column].width);
  }
  view->horizontalHeader()->setStretchLastSection(true);
  view->scrollToTop();
  view->horizontalScrollBar()->setValue(0);
  // The row is selected again only if it still exists: row 9 is dropped when the new table has 5
  // rows.
  if (selected && *selected < previewModel(table)->rowCount()) view->selectRow(*selected);
}

void MainWindow::selectPreviewTableRow(PreviewTable table, std::int64_t row) { previewView(table)->selectRow(row); }

// Input text and output text share one text view, so tags 0 and 3 show the same page and differ
// only in what setPreviewText put there. An unknown tag leaves the current page.
void MainWindow::showPreviewView(std::int64_t tag) {
  switch (tag) {
    case 0:
    case 3: previewArea->setCurrentWidget(previewTextView); break;
    case 1: previewArea->setCurrentWidget(previewTableView); break;
    case 2: previewArea->setCurrentWidget(previewOutputTableView); break;
    default: break;
  }
}

void MainWindow::selectPreviewType(std::int64_t tag) {
  // Holds back the pop-up's signals until the end of this function, so a choice made by the
  // controller is not announced as a change.
  const QSignalBlocker blocker(previewTypePopUpButton);
  selectTag(previewTypePopUpButton, tag);
}

// Replaces the whole text, for input and output alike.
void MainWindow::setPreviewText(const std::string& text) { previewTextView->setPlainText(qstr(text)); }

}  // namespace quarlo
