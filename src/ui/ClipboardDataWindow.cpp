// The clipboard data window: its widgets, and the view interface its controller draws through.
#include "ui/ClipboardDataWindow.h"

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QStackedWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "model/Localized.h"
#include "model/OperationCode.h"
#include "ui/ClipboardGridView.h"
#include "ui/ClipboardSplitJoinDialogs.h"
#include "ui/ClipboardTextView.h"
#include "ui/DialogWidgets.h"
#include "ui/OperationRowDelegate.h"

namespace quarlo {
namespace {

// Builds the window's widgets and passes data and control between them and the clipboard
// controller. Triggered actions and dialog buttons call into the controller, its workspace or the
// cell windows, and results come back through the view methods, which switch the displayed page,
// fill the views, open sheets or show messages. Commands that may take long go through runCommand,
// which adds a busy cursor and then emits commandStatesChanged. The window does not validate
// itself on that signal: validateMenuItems has to be called with the current key window. Actions
// respond only after connectMenuCommands has been called.
QString tr8(const char* english) { return qstr(localized(english)); }

// Passes the size explicitly because a string_view need not end in a null character.
QString toQString(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

QIcon iconNamed(const std::string& name) { return QIcon(operationIcon(qstr(name), 32)); }

// Work on this many cells (or bytes of text over ten) takes about a tenth of a second and
// more; the busy cursor is shown from there, so that it is up whenever the wait is noticeable.
constexpr std::size_t kBusyCells = 1000000;

}  // namespace

// The controller and menus are held by reference, so both must outlive the window.
ClipboardDataWindow::ClipboardDataWindow(ClipboardDataController& controller, ApplicationMenus& menus, QWidget* parent)
    : QMainWindow(parent), controller_(controller), menus_(menus) {
  setWindowTitle(qstr(controller_.workspace().clipboardDataWindowTitle()));
  buildToolbar();
  // Made before buildDisplay, which hands the cell windows to the grid's input handler.
  cellSheets = std::make_unique<GridCellSheets>(controller_.workspace(), controller_.commands(),
                                                controller_.defaults(), this);
  // Gives commands started from the cell sheets the same busy cursor and state update as those
  // started from this window.
  cellSheets->setCommandRunner([this](const std::function<void()>& command) { runCommand(command); });
  buildDisplay();
  buildSheets();
  resize(900, 600);
  // Comes last so that every widget the view methods touch exists before the controller receives
  // this view.
  controller_.setView(*this, pasteboard_);
}

ClipboardDataWindow::~ClipboardDataWindow() = default;

void ClipboardDataWindow::buildToolbar() {
  toolbar = addToolBar(tr8("Clipboard Data"));
  toolbar->setObjectName(QStringLiteral("clipboardDataToolbar"));
  toolbar->setMovable(false);
  toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  // The icons are set on the shared actions themselves, so they also reach the Grid menu's items.
  menus_.refreshNow->setIcon(iconNamed("refresh-1"));
  menus_.split->setIcon(iconNamed(operationIconName(op::Split)));
  menus_.join->setIcon(iconNamed(operationIconName(op::Join)));
  menus_.trim->setIcon(iconNamed(operationIconName(op::TrimCells)));
  menus_.replace->setIcon(iconNamed(operationIconName(op::ReplaceCells)));
  menus_.fill->setIcon(iconNamed(operationIconName(op::FillCells)));
  for (const auto& [code, action] : menus_.gridOperationActions()) action->setIcon(iconNamed(operationIconName(code)));

  toolbar->addAction(menus_.refreshNow);
  toolbar->addAction(menus_.split);
  // Perform is a plain button with a menu, not an action, so validateMenuItems has to enable or
  // disable it separately.
  performToolbarButton = new QToolButton(toolbar);
  performToolbarButton->setText(tr8("Perform"));
  performToolbarButton->setAccessibleName(performToolbarButton->text());
  performToolbarButton->setIcon(iconNamed("puzzle-piece"));
  performToolbarButton->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  // InstantPopup opens the menu on a press, as the button has no default action of its own to run.
  performToolbarButton->setPopupMode(QToolButton::InstantPopup);
  auto* performMenu = new QMenu(performToolbarButton);
  for (const auto& [code, action] : menus_.gridOperationActions()) performMenu->addAction(action);
  performToolbarButton->setMenu(performMenu);
  toolbar->addWidget(performToolbarButton);
  toolbar->addAction(menus_.trim);
  toolbar->addAction(menus_.replace);
  toolbar->addAction(menus_.fill);
  toolbar->addAction(menus_.join);
  for (QAction* action : {menus_.refreshNow, menus_.split, menus_.trim, menus_.replace, menus_.fill, menus_.join}) {
    // The name is copied once, so a later change of the action's text would not reach it. The
    // check covers an action for which the toolbar has no widget.
    if (QWidget* button = toolbar->widgetForAction(action)) button->setAccessibleName(action->text());
  }
}

void ClipboardDataWindow::buildDisplay() {
  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  display = new QStackedWidget(central);
  helpBox = new QLabel(tr8("Copy some text in another program, then press Refresh Now to bring it here.\n"
                           "Split cuts it into lines and columns; Perform reshapes the grid, and every operation "
                           "can be undone with Edit > Undo.\n"
                           "Join turns the grid back into text and puts it on the clipboard, ready to paste."),
                       display);
  helpBox->setAlignment(Qt::AlignCenter);
  helpBox->setWordWrap(true);
  helpBox->setMargin(24);
  // A label does not paint its background by default, so without this the green set below would
  // not show. The text colour is fixed too, which keeps it readable on that background under a
  // dark theme.
  helpBox->setAutoFillBackground(true);
  QPalette helpColours = helpBox->palette();
  helpColours.setColor(QPalette::Window, QColor(201, 219, 210));
  helpColours.setColor(QPalette::WindowText, Qt::black);
  helpBox->setPalette(helpColours);
  textView = new ClipboardTextView(display);
  tableView = new ClipboardGridView(controller_.workspace(), display);
  // Keys and selection in the grid are handled by this object, which needs the table view and cell
  // windows to exist already.
  gridInput = new GridViewInput(tableView, controller_.workspace(), cellSheets->windows());
  tableView->setInput(gridInput);
  // A new selection can change which commands apply, so it is forwarded as a change of command
  // states.
  connect(gridInput, &GridViewInput::selectionChanged, this, &ClipboardDataWindow::commandStatesChanged);
  display->addWidget(helpBox);
  display->addWidget(textView);
  display->addWidget(tableView);
  display->setCurrentWidget(helpBox);
  // Stretch 1 gives the display all spare height, leaving the status line at its natural size.
  layout->addWidget(display, 1);
  buildStatusLine();
  // The label's parent is the bar made in buildStatusLine, so that call must come first.
  layout->addWidget(statusLabel->parentWidget());
  setCentralWidget(central);
}

void ClipboardDataWindow::buildStatusLine() {
  auto* bar = new QWidget(this);
  auto* layout = new QHBoxLayout(bar);
  layout->setContentsMargins(0, 0, 0, 0);
  statusLabel = new QLabel(bar);
  statusLabel->setAccessibleDescription(tr8("Status"));  // its name is the message it shows
  clearStatusLabelButton = new QToolButton(bar);
  clearStatusLabelButton->setText(QStringLiteral("\u2715"));
  clearStatusLabelButton->setToolTip(tr8("Clear"));
  clearStatusLabelButton->setAccessibleName(clearStatusLabelButton->toolTip());
  // Hidden until showStatus receives a text that is not empty.
  clearStatusLabelButton->hide();
  layout->addWidget(statusLabel, 1);
  layout->addWidget(clearStatusLabelButton);
  // The click only informs the workspace; the label and button change when showStatus is next
  // called.
  connect(clearStatusLabelButton, &QToolButton::clicked, this,
          [this] { controller_.workspace().clipboardDataWindowClearStatusLabelButtonClicked(); });
}

void ClipboardDataWindow::buildSheets() {
  splitDialog = new ClipboardSplitDialog(controller_.splitForm(), this);
  joinDialog = new ClipboardJoinDialog(controller_.joinForm(), this);
  // Done goes through runCommand because it carries out the operation, while Cancel calls the
  // controller directly.
  connect(splitDialog, &OperationDialog::doneClicked, this,
          [this] { runCommand([this] { controller_.clipboardDataSplitWindowDoneButtonPressed(); }); });
  connect(splitDialog, &OperationDialog::cancelClicked, this,
          [this] { controller_.clipboardDataSplitWindowCancelButtonPressed(); });
  connect(joinDialog, &OperationDialog::doneClicked, this,
          [this] { runCommand([this] { controller_.clipboardDataJoinWindowDoneButtonPressed(); }); });
  connect(joinDialog, &OperationDialog::cancelClicked, this,
          [this] { controller_.clipboardDataJoinWindowCancelButtonPressed(); });
}

// Call once: a second call would connect every action again, and each click would then run its
// command twice.
void ClipboardDataWindow::connectMenuCommands() {
  connect(menus_.clipboardDataWindow, &QAction::triggered, this,
          [this] { controller_.clipboardDataWindowMenuItemClicked(); });
  connect(menus_.undo, &QAction::triggered, this, [this] { runCommand([this] { controller_.undoMenuItemClicked(); }); });
  connect(menus_.redo, &QAction::triggered, this, [this] { runCommand([this] { controller_.redoMenuItemClicked(); }); });
  connect(menus_.refreshNow, &QAction::triggered, this,
          [this] { runCommand([this] { controller_.clipboardDataWindowRefreshNowButtonPressed(); }); });
  // Split and Join bypass runCommand here; the busy cursor and state update come with the Done
  // button of their dialogs.
  connect(menus_.split, &QAction::triggered, this, [this] { controller_.clipboardDataWindowSplitButtonPressed(); });
  connect(menus_.join, &QAction::triggered, this, [this] { controller_.clipboardDataWindowJoinButtonPressed(); });
  // The lambdas refer to the object, not to this local name, so they stay valid after the method
  // returns for as long as cellSheets holds it.
  GridCellWindows& cells = cellSheets->windows();
  connect(menus_.trim, &QAction::triggered, this, [&cells] { cells.clipboardDataWindowTrimButtonPressed(); });
  connect(menus_.replace, &QAction::triggered, this, [&cells] { cells.clipboardDataWindowReplaceButtonPressed(); });
  connect(menus_.fill, &QAction::triggered, this, [&cells] { cells.clipboardDataWindowFillButtonPressed(); });
  for (const auto& [code, action] : menus_.gridOperationActions()) {
    // The code is copied into the lambda, since the loop variable is gone by the time the action
    // is triggered.
    connect(action, &QAction::triggered, this, [this, code = code] { performMenuItemClicked(code); });
  }
}

void ClipboardDataWindow::validateMenuItems(KeyWindow keyWindow) {
  const bool key = keyWindow == KeyWindow::ClipboardData;
  const ClipboardCommands& commands = controller_.commands();
  // This gate applies to the Perform operations and Join only. Trim, Replace and Fill below follow
  // their command rules alone.
  const bool performAndJoin = controller_.workspace().toolbarItemsEnabled();
  for (const auto& [code, action] : menus_.gridOperationActions()) {
    // Both conditions must hold, so an operation its rules allow is still disabled while the
    // workspace's toolbar items are off. Each change here also updates the Perform submenus
    // through the action's changed signal.
    action->setEnabled(performAndJoin && commands.isEnabled(code, key));
  }
  performToolbarButton->setEnabled(performAndJoin);
  menus_.join->setEnabled(performAndJoin);
  menus_.trim->setEnabled(commands.isEnabled(op::TrimCells, key));
  menus_.replace->setEnabled(commands.isEnabled(op::ReplaceCells, key));
  menus_.fill->setEnabled(commands.isEnabled(op::FillCells, key));
  menus_.undo->setEnabled(controller_.canUndo(key));
  // When another window is key the plain title is restored, so the shared item does not keep
  // naming an operation of this window.
  menus_.undo->setText(qstr(key ? controller_.undoMenuItemTitle() : localized("Undo")));
  menus_.redo->setEnabled(controller_.canRedo(key));
  menus_.redo->setText(qstr(key ? controller_.redoMenuItemTitle() : localized("Redo")));
}

// Estimates the work before running, from the data held at that moment, so text that the command
// itself brings in is not counted. The command runs synchronously, and the state signal follows
// once its effects are in place.
template <typename Command>
void ClipboardDataWindow::runCommand(Command command) {
  const ClipboardWorkspace& workspace = controller_.workspace();
  const std::size_t textBytes = workspace.clipboardDataString() ? workspace.clipboardDataString()->size() : 0;
  // Cells are rows times columns, with at least one column so that rows still count when none is
  // displayed. For example, 200,000 rows of 5 columns give 1,000,000 and reach the limit, as do
  // 10,000,000 bytes of text divided by ten.
  const std::size_t work = std::max(workspace.clipboardDataArray().size() * std::max<std::size_t>(workspace.displayedColumnCount(), 1),
                                    textBytes / 10);
  // Kept in a variable because the command can change the size of the data; the restore below must
  // match the override made here.
  const bool busy = work >= kBusyCells;
  if (busy) QApplication::setOverrideCursor(Qt::WaitCursor);
  command();
  if (busy) QApplication::restoreOverrideCursor();
  emit commandStatesChanged();
}

void ClipboardDataWindow::performMenuItemClicked(std::int64_t code) {
  // A prompt means the operation needs a text first, so nothing is performed here and the cell
  // windows take over. Without one the operation runs at once.
  if (const std::optional<ClipboardPrompt> prompt = controller_.commands().promptFor(code)) {
    askInPrompt(*prompt);
    return;
  }
  runCommand([this, code] { controller_.commands().perform(code); });
}

void ClipboardDataWindow::askInPrompt(const ClipboardPrompt& prompt) {
  cellSheets->windows().promptAndStoreDefaultsKey(prompt);
}

// Qt also counts a window covered by others as visible, so true does not mean the user can see it.
bool ClipboardDataWindow::isOnScreen() const { return isVisible(); }

void ClipboardDataWindow::showHelpPanel() { display->setCurrentWidget(helpBox); }

void ClipboardDataWindow::bringToFront() {
  // Shown first, because raising and activating have no useful effect on a hidden window.
  show();
  raise();
  activateWindow();
}

void ClipboardDataWindow::openSheet(ClipboardSheet sheet) {
  // The cast gives both branches a common type, which the conditional operator cannot find for two
  // different dialog classes.
  OperationDialog* dialog = sheet == ClipboardSheet::Split ? static_cast<OperationDialog*>(splitDialog) : joinDialog;
  // Fills the dialog from its form before it appears. The open() call then returns at once, and
  // the outcome arrives through the Done and Cancel signals.
  dialog->showForm();
  dialog->open();
}

// Only hides the dialog, so the same object is reused the next time the sheet opens.
void ClipboardDataWindow::closeSheet(ClipboardSheet sheet) {
  (sheet == ClipboardSheet::Split ? static_cast<OperationDialog*>(splitDialog) : joinDialog)->hide();
}

// The box is not waited for: open() returns immediately, and the box deletes itself when closed.
// The message serves as both title and main text, as macOS does not show a message box's title.
void ClipboardDataWindow::showAlertSheet(std::string_view message, std::string_view information) {
  auto* box = new QMessageBox(QMessageBox::Warning, toQString(message), toQString(message), QMessageBox::Ok, this);
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setWindowModality(Qt::WindowModal);
  box->setInformativeText(toQString(information));
  box->open();
}

// Unlike showAlertSheet, the heading is a fixed "Error" and the message goes into the smaller text
// below it.
void ClipboardDataWindow::showErrorAlertSheet(std::string_view message) {
  auto* box = new QMessageBox(QMessageBox::Critical, tr8("Error"), tr8("Error"), QMessageBox::Ok, this);
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setWindowModality(Qt::WindowModal);
  box->setInformativeText(toQString(message));
  box->open();
}

void ClipboardDataWindow::showErrorAlert(std::string_view message) {
  // Application-modal, as the prompts' errors are, without waiting in a loop of its own.
  auto* box = new QMessageBox(QMessageBox::Critical, tr8("Error"), tr8("Error"), QMessageBox::Ok, this);
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setWindowModality(Qt::ApplicationModal);
  box->setInformativeText(toQString(message));
  box->open();
}

void ClipboardDataWindow::showStatus(std::string_view text, bool isError) {
  statusLabel->setText(toQString(text));
  // Works on a copy, which must be set back to take effect. Choosing a colour every time also
  // clears the red of an earlier error.
  QPalette palette = statusLabel->palette();
  palette.setColor(QPalette::WindowText,
                   isError ? QColor(Qt::red) : QApplication::palette().color(QPalette::PlaceholderText));
  statusLabel->setPalette(palette);
  // An empty text clears the line and leaves nothing to dismiss, so the button goes with it.
  clearStatusLabelButton->setVisible(!text.empty());
}

void ClipboardDataWindow::showGrid(bool grid) {
  // Chooses between grid and text only; the help page is reached through showHelpPanel.
  QWidget* shown = grid ? static_cast<QWidget*>(tableView) : textView;
  display->setCurrentWidget(shown);
  shown->setFocus();  // the keys scroll, and later move in, what was just shown
}

void ClipboardDataWindow::refitColumns(std::size_t columnCount) {
  // The column count is applied first, so that the widths are fitted to the new set of columns.
  tableView->showColumns(columnCount);
  gridInput->fitColumns();
}

void ClipboardDataWindow::reloadGrid() { tableView->reload(); }

void ClipboardDataWindow::setTitle(std::string_view title) { setWindowTitle(toQString(title)); }

void ClipboardDataWindow::setText(std::string_view text) { textView->setText(text); }

// The argument is ignored because validateMenuItems reads the workspace's own toolbarItemsEnabled;
// the signal only tells listeners to validate again.
void ClipboardDataWindow::setToolbarItemsEnabled(bool) { emit commandStatesChanged(); }

}  // namespace quarlo
