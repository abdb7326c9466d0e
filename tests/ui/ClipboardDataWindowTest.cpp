// The Clipboard Data window in the whole shell: from the clipboard through Refresh, Split, a
// merge of two selected lines, Undo and Redo, to a Join back onto the clipboard; the menus it
// enables; and what the grid paints and tells assistive technologies.
#include <QAccessible>
#include <QAccessibleTableInterface>
#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include "MainWindowHarness.h"
#include "model/OperationCode.h"
#include "ui/ClipboardDataWindow.h"
#include "ui/GridCellDelegate.h"
#include "ui/ClipboardGridView.h"
#include "ui/ClipboardSplitJoinDialogs.h"
#include "ui/ClipboardTextView.h"

namespace quarlo {
namespace {

using namespace quarlo::testing;

// Names the Clipboard mode because Qt can also hold a separate mouse selection on some platforms,
// which these tests leave alone.
QString clipboardText() { return QGuiApplication::clipboard()->text(QClipboard::Clipboard); }

// Rows count from 0, but column 0 is the line-number column, so the first data cell of a row is at
// column 1: cellText(w, 2, 0) is "3" and cellText(w, 2, 1) is the first cell of the third line.
QString cellText(ClipboardDataWindow& w, int row, int column) {
  return w.tableView->model()->index(row, column).data().toString();
}

// Runs each test against a whole shell of its own. `w` refers to a window reached through `h`, so
// `h` must stay declared before it.
struct ClipboardWindowFixture : ::testing::Test {
  MainWindowHarness h;
  ClipboardDataWindow& w = h.shell.clipboardDataWindow();

  // Opens the window by its menu action and waits, since activation arrives through the event loop
  // and the menus depend on which window is key. A failed ASSERT in this helper, as in split(),
  // returns from the helper alone; the calling test runs on.
  void openWindow() {
    h.menus.clipboardDataWindow->trigger();
    ASSERT_TRUE(runEventsUntil([this] { return h.shell.keyWindow() == KeyWindow::ClipboardData; }));
  }
  // Puts `text` on the clipboard and clicks the toolbar's button for the Refresh action, so that
  // the button's own wiring is tested along with the action.
  void refreshFrom(const QString& text) {
    QGuiApplication::clipboard()->setText(text, QClipboard::Clipboard);
    qobject_cast<QToolButton*>(w.toolbar->widgetForAction(h.menus.refreshNow))->click();
  }
  // Fills in the Split sheet and accepts it. Both checkboxes are set each time, so nothing depends
  // on what an earlier split left in the sheet. Separators are given as a user types them: "\\n"
  // reaches the sheet as a backslash and an n, and an empty `columns` leaves one column per line.
  void split(const char* lines, const char* columns, bool removeQuotes) {
    h.menus.split->trigger();
    ASSERT_TRUE(w.splitDialog->isVisible());
    w.splitDialog->splitClipboardIntoLinesCheckbox->setChecked(true);
    w.splitDialog->splitLinesIntoColumnsCheckbox->setChecked(true);
    w.splitDialog->lineSeparatorComboBox->setEditText(QString::fromUtf8(lines));
    w.splitDialog->columnSeparatorComboBox->setEditText(QString::fromUtf8(columns));
    w.splitDialog->removeQuotesCheckbox->setChecked(removeQuotes);
    w.splitDialog->doneButton()->click();
    EXPECT_FALSE(w.splitDialog->isVisible());
  }
};

TEST_F(ClipboardWindowFixture, TakesTheClipboardThroughSplitMergeUndoAndJoinBackToIt) {
  const QString copied = QStringLiteral("name,city\n\"Smith, J\",Oslo\nLee,\"Rome\"");
  // The clipboard is filled before the window opens; otherwise the help page would not show that
  // opening leaves the clipboard unread.
  QGuiApplication::clipboard()->setText(copied, QClipboard::Clipboard);
  openWindow();
  EXPECT_EQ(w.display->currentWidget(), static_cast<QWidget*>(w.helpBox)) << "opening shows the help and reads nothing";
  EXPECT_EQ(w.windowTitle().toStdString(), "Clipboard Data");
  EXPECT_FALSE(h.menus.join->isEnabled());
  EXPECT_FALSE(w.performToolbarButton->isEnabled());

  refreshFrom(copied);
  EXPECT_EQ(w.display->currentWidget(), static_cast<QWidget*>(w.textView));
  // The text view counts the text's three lines, while the title counts the grid, which until a
  // split is a single cell: 1 line, 1 column. The 36 characters are 10 + 16 + 10, with the two
  // line feeds included.
  EXPECT_EQ(w.textView->textModel().rowCount(), 3);
  EXPECT_EQ(w.textView->model()->index(1, 0).data().toString(), "\"Smith, J\",Oslo");
  EXPECT_EQ(w.windowTitle().toStdString(), "Clipboard Data - 1 line, 1 column (36 characters total)");
  EXPECT_EQ(w.statusLabel->text(), "Refreshed from clipboard.");
  EXPECT_TRUE(w.clearStatusLabelButton->isVisibleTo(&w));

  split("\\n", ",", true);
  EXPECT_EQ(w.display->currentWidget(), static_cast<QWidget*>(w.tableView));
  // The total stays 36 although the cells now hold 27 characters: removed quotes and separators do
  // not change it, nor does the merge below.
  EXPECT_EQ(w.windowTitle().toStdString(), "Clipboard Data - 3 lines, 2 columns (36 characters total)");
  // The comma inside the quotes did not split the field; had it done so, this line would have
  // three columns.
  EXPECT_EQ(cellText(w, 1, 1), "Smith, J") << "quotes removed";
  EXPECT_EQ(cellText(w, 2, 2), "Rome");
  EXPECT_EQ(cellText(w, 2, 0), "3") << "the line-number column";
  EXPECT_EQ(w.tableView->model()->headerData(2, Qt::Horizontal).toString(), "2");
  EXPECT_EQ(w.statusLabel->text(), "Split operation performed.");
  EXPECT_TRUE(h.menus.join->isEnabled());
  EXPECT_TRUE(w.performToolbarButton->isEnabled());
  // Split works on the window's grid alone. The same check follows the merge and the redo, since
  // Join is the step that writes the clipboard.
  EXPECT_EQ(clipboardText(), copied);

  EXPECT_FALSE(h.menus.performGridOperation(op::MergeUp)->isEnabled()) << "two lines must be selected";
  // Selects the second and third lines directly in the workspace. No view event accompanies this,
  // so the menu items have to be validated by hand before Merge Up can be triggered.
  h.controller.clipboardData().workspace().selected2DIndexSet().addInfiniteRowIndexesInRange(1, 2);
  h.shell.validateMenuItems();
  ASSERT_TRUE(h.menus.performGridOperation(op::MergeUp)->isEnabled());
  h.menus.performGridOperation(op::MergeUp)->trigger();
  ClipboardPromptDialog* prompt = w.cellSheets->promptDialog();
  ASSERT_TRUE(prompt->isVisible());
  EXPECT_EQ(prompt->informativeLabel->text(), "Enter any text to insert between lines:");
  prompt->textField->setText(" & ");
  prompt->okButton->click();
  EXPECT_EQ(w.windowTitle().toStdString(), "Clipboard Data - 2 lines, 2 columns (36 characters total)");
  // The merge goes column by column, with the prompt's text between the two cells: "Smith, J" and
  // "Lee" in the first, "Oslo" and "Rome" in the second.
  EXPECT_EQ(cellText(w, 1, 1), "Smith, J & Lee");
  EXPECT_EQ(cellText(w, 1, 2), "Oslo & Rome");
  EXPECT_EQ(clipboardText(), copied);

  EXPECT_EQ(h.menus.undo->text(), "Undo Merge Up");
  ASSERT_TRUE(h.menus.undo->isEnabled());
  h.menus.undo->trigger();
  EXPECT_EQ(w.windowTitle().toStdString(), "Clipboard Data - 3 lines, 2 columns (36 characters total)");
  EXPECT_EQ(cellText(w, 2, 1), "Lee");
  EXPECT_EQ(w.statusLabel->text(), "Undo Last operation performed.");
  EXPECT_EQ(h.menus.redo->text(), "Redo Merge Up");
  ASSERT_TRUE(h.menus.redo->isEnabled());
  // Redo brings back the merged text, " & " included, without the prompt being answered again.
  h.menus.redo->trigger();
  EXPECT_EQ(w.windowTitle().toStdString(), "Clipboard Data - 2 lines, 2 columns (36 characters total)");
  EXPECT_EQ(cellText(w, 1, 1), "Smith, J & Lee");
  EXPECT_EQ(clipboardText(), copied);

  h.menus.join->trigger();
  ASSERT_TRUE(w.joinDialog->isVisible());
  w.joinDialog->lineSeparatorComboBox->setEditText("\\n");
  w.joinDialog->columnSeparatorComboBox->setEditText("\\t");
  w.joinDialog->doneButton()->click();
  EXPECT_FALSE(w.joinDialog->isVisible());
  // Joining writes the cells as they stand, so the quotes removed by the split do not return. The
  // window then goes back to its text view and the title loses its counts.
  EXPECT_EQ(clipboardText(), "name\tcity\nSmith, J & Lee\tOslo & Rome");
  EXPECT_EQ(w.windowTitle().toStdString(), "Clipboard Data");
  EXPECT_EQ(w.display->currentWidget(), static_cast<QWidget*>(w.textView));
  EXPECT_EQ(w.textView->model()->index(1, 0).data().toString(), QString::fromUtf8("Smith, J & Lee\u30FBOslo & Rome"))
      << "the tab shown as its picture";
}

TEST_F(ClipboardWindowFixture, TheSheetsOpenReadyToTypeOverTheirRememberedSeparators) {
  openWindow();
  refreshFrom("a;b|c;d");
  // The text has no line feed, so this first split gives one line of three cells, "a", "b|c" and
  // "d", and leaves "\n" and ";" remembered in the sheet.
  split("\\n", ";", false);
  // Types into whichever widget has the focus instead of naming a field. This proves that the
  // sheet opens with its line separator focused and selected: unselected, the old text would
  // remain beside the typed key. The sheet must be active first, hence the wait before each call.
  const auto typeInSheet = [](const char* keys) {
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyClicks(focus, QString::fromUtf8(keys));
  };
  h.menus.split->trigger();
  ASSERT_TRUE(runEventsUntil([this] { return w.splitDialog->isActiveWindow(); }));
  typeInSheet("|");
  w.splitDialog->doneButton()->click();
  EXPECT_EQ(w.windowTitle().toStdString(), "Clipboard Data - 2 lines, 2 columns (7 characters total)")
      << "the typed line separator replaced the remembered one";
  // Lines are now cut at "|" and columns still at the remembered ";", giving [a, b] and [c, d].
  EXPECT_EQ(cellText(w, 1, 1), "c");

  h.menus.join->trigger();
  ASSERT_TRUE(runEventsUntil([this] { return w.joinDialog->isActiveWindow(); }));
  typeInSheet("+");
  w.joinDialog->doneButton()->click();
  // The typed "+" went between the lines; the column separator was left untouched and puts nothing
  // between a and b.
  EXPECT_EQ(clipboardText(), "ab+cd");
}

// The Grid menu's Perform submenu of the clipboard window's own menu bar.
QAction* performSubmenu(ClipboardDataWindow& w) {
  // Returns the action that stands for the submenu in its parent menu, because its enabled state
  // is what decides whether the submenu opens. Null if no menu has that title.
  for (QMenu* menu : w.menuBar()->findChildren<QMenu*>()) {
    if (menu->title() == "Perform") return menu->menuAction();
  }
  return nullptr;
}

TEST_F(ClipboardWindowFixture, PerformOpensOnlyWithSomethingToChoose) {
  openWindow();
  QAction* perform = performSubmenu(w);
  ASSERT_NE(perform, nullptr);
  // Each stage first asserts whether any grid operation is enabled, so that the submenu is
  // compared with a known state of its items.
  const auto anyItemEnabled = [this] {
    for (const auto& [code, action] : h.menus.gridOperationActions()) {
      if (action->isEnabled()) return true;
    }
    return false;
  };
  ASSERT_FALSE(anyItemEnabled());
  EXPECT_FALSE(perform->isEnabled()) << "nothing to perform on before the clipboard is read";

  refreshFrom("a,b\nc,d");
  ASSERT_FALSE(anyItemEnabled()) << "text that is not split yet";
  EXPECT_FALSE(perform->isEnabled());

  split("\\n", ",", false);
  ASSERT_TRUE(anyItemEnabled());
  EXPECT_TRUE(perform->isEnabled());

  refreshFrom("e,f");
  ASSERT_FALSE(anyItemEnabled());
  EXPECT_FALSE(perform->isEnabled()) << "disabled again with the grid gone";
}

TEST_F(ClipboardWindowFixture, UndoIsTheGridsOnlyWhileItsWindowIsKey) {
  openWindow();
  refreshFrom("a\nb");
  split("\\n", "", false);
  EXPECT_TRUE(h.menus.undo->isEnabled());
  h.window.activateWindow();
  ASSERT_TRUE(runEventsUntil([this] { return h.shell.keyWindow() == KeyWindow::Main; }));
  EXPECT_FALSE(h.menus.undo->isEnabled()) << "Ctrl+Z in the main window never undoes a grid operation";
  EXPECT_EQ(h.menus.undo->text(), "Undo");
  // No line is selected here, and with the clipboard window key Merge Up would be disabled, as the
  // first test shows. The selection rule applies while that window is key.
  EXPECT_TRUE(h.menus.performGridOperation(op::MergeUp)->isEnabled()) << "every grid command while another window is key";

  // Closed and opened again, the window shows its help over the grid it kept.
  w.close();
  openWindow();
  EXPECT_EQ(w.display->currentWidget(), static_cast<QWidget*>(w.helpBox));
  EXPECT_EQ(w.statusLabel->text(), "");
  EXPECT_FALSE(w.clearStatusLabelButton->isVisibleTo(&w));
  EXPECT_EQ(w.windowTitle().toStdString(), "Clipboard Data - 2 lines, 1 column (3 characters total)");
}

TEST_F(ClipboardWindowFixture, TheGridPaintsTheWorkspacesSelectionAndGreysPositionsWithoutCells) {
  openWindow();
  // Rows of unequal length: the second has one cell, so its model columns 2 and 3 are positions
  // without a cell.
  refreshFrom("a,b,c\nd");
  split("\\n", ",", false);
  // The workspace counts cells without the line-number column, so its cell (0, 1), "b", is painted
  // at model column 2.
  h.controller.clipboardData().workspace().selected2DIndexSet().addRowIndex(0, 1);
  // The highlight's colour depends on the focus, so the focus is settled and pending events are
  // run before the picture is taken.
  w.tableView->setFocus();
  QCoreApplication::processEvents();
  const QImage image = w.tableView->viewport()->grab().toImage();
  // Samples a point 3 pixels in from the cell's top left corner, clear of its outer edge.
  const auto colourAt = [&](int row, int column) {
    return image.pixelColor(w.tableView->visualRect(w.tableView->model()->index(row, column)).topLeft() + QPoint(3, 3));
  };
  EXPECT_EQ(colourAt(0, 2), gridCellFill(GridCellLook::kHighlighted, w.tableView->hasFocus())) << "cell (0, 1) selected";
  EXPECT_EQ(colourAt(1, 2), QColor(128, 128, 128)) << "row 2 has no second cell";
  EXPECT_NE(colourAt(0, 1), colourAt(0, 2));
  EXPECT_NE(colourAt(1, 1), QColor(128, 128, 128));
  // With Qt's own selection off, the highlight found above can come from nowhere but the
  // workspace's index set.
  EXPECT_EQ(w.tableView->selectionMode(), QAbstractItemView::NoSelection);

  QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(w.tableView);
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->text(QAccessible::Name), "Clipboard grid");
  ASSERT_NE(grid->tableInterface(), nullptr);
  EXPECT_EQ(grid->tableInterface()->rowCount(), 2);
  EXPECT_EQ(grid->tableInterface()->columnCount(), 4);
  EXPECT_EQ(grid->tableInterface()->cellAt(0, 3)->text(QAccessible::Name), "c");
  // Checks the window's tool buttons, checkboxes and combo boxes, including those in child
  // widgets, for a name that a screen reader can speak.
  for (QWidget* control : w.findChildren<QWidget*>()) {
    if (control->objectName().startsWith("qt_")) continue;  // Qt's own overflow buttons
    if (qobject_cast<QToolButton*>(control) || qobject_cast<QCheckBox*>(control) || qobject_cast<QComboBox*>(control)) {
      EXPECT_FALSE(control->accessibleName().isEmpty()) << control->metaObject()->className() << " without a name: " << control->objectName().toStdString() << " in " << control->parent()->metaObject()->className();
    }
  }
}

TEST_F(ClipboardWindowFixture, TheGridKeepsItsPlaceAcrossAnOperationAndItsUndo) {
  openWindow();
  QString lines;
  // Enough lines that the grid must scroll; with all rows in view the scroll bar would stay at 0
  // and the test would prove nothing.
  for (int line = 1; line <= 2000; ++line) lines += QStringLiteral("%1,x\n").arg(line);
  refreshFrom(lines);
  split("\\n", ",", false);
  QScrollBar* scroll = w.tableView->verticalScrollBar();
  QCoreApplication::processEvents();
  // The middle is chosen because a reset to the top or a jump to the end would both change the
  // value.
  scroll->setValue(scroll->maximum() / 2);
  const int place = scroll->value();
  ASSERT_GT(place, 0);
  h.menus.performGridOperation(op::AddColumnToRight)->trigger();
  QCoreApplication::processEvents();
  EXPECT_EQ(scroll->value(), place);
  // The line numbers and two data columns make 3, and the added column makes 4. This shows that
  // the operation really changed the grid while the scroll position held.
  EXPECT_EQ(w.tableView->model()->columnCount(), 4);
  h.menus.undo->trigger();
  QCoreApplication::processEvents();
  EXPECT_EQ(scroll->value(), place);
  EXPECT_EQ(w.tableView->model()->columnCount(), 3);
}

}  // namespace
}  // namespace quarlo
