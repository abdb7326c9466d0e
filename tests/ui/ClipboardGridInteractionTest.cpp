// The clipboard grid in the Clipboard Data window, used as a user would: lines selected by
// clicking their numbers, merged through the prompt, a column filled with a sequence from
// the Fill sheet, a cell edited from the keyboard, and the grid checked after each step and
// after Undo.
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include "MainWindowHarness.h"
#include "model/OperationCode.h"
#include "ui/ClipboardDataWindow.h"
#include "ui/ClipboardGridView.h"
#include "ui/ClipboardSplitJoinDialogs.h"

namespace quarlo {
namespace {

using namespace quarlo::testing;

// Drives the clipboard grid through real mouse and key events, then compares the workspace's cells
// as one flat string. Each test starts with openAndSplit, which fills the system clipboard and
// splits it into lines and columns; the click helpers need that grid to exist. View column 0 holds
// the line numbers, so data column n is clicked at view column n + 1. The steps of a test build on
// each other, each expected grid being the input of the next step.
struct GridInteractionFixture : ::testing::Test {
  MainWindowHarness h;
  ClipboardDataWindow& w = h.shell.clipboardDataWindow();

  void openAndSplit(const QString& text) {
    QGuiApplication::clipboard()->setText(text, QClipboard::Clipboard);
    h.menus.clipboardDataWindow->trigger();
    // The window becomes key through the event loop, hence the wait. A failed assertion here
    // leaves only this helper, not the calling test.
    ASSERT_TRUE(runEventsUntil([this] { return h.shell.keyWindow() == KeyWindow::ClipboardData; }));
    h.menus.refreshNow->trigger();
    h.menus.split->trigger();
    w.splitDialog->splitClipboardIntoLinesCheckbox->setChecked(true);
    w.splitDialog->splitLinesIntoColumnsCheckbox->setChecked(true);
    // This is a backslash and the letter n, as a user would type them; the split still happens at
    // real line breaks.
    w.splitDialog->lineSeparatorComboBox->setEditText("\\n");
    w.splitDialog->columnSeparatorComboBox->setEditText(",");
    w.splitDialog->doneButton()->click();
  }
  /// The grid as rows of cells joined by "," and rows by "/".
  std::string grid() const { return gridText(h.controller.clipboardData().workspace().clipboardDataArray()); }
  static std::string gridText(const Grid& rows) {
    std::string out;
    for (std::size_t r = 0; r < rows.size(); ++r) {
      if (r > 0) out += '/';
      for (std::size_t c = 0; c < rows[r].size(); ++c) out += (c ? "," : "") + rows[r][c];
    }
    return out;
  }
  // visualRect gives viewport coordinates, so the click has to go to the viewport and not to the
  // table itself.
  QPoint cell(int row, int viewColumn) const {
    return w.tableView->visualRect(w.tableView->model()->index(row, viewColumn)).center();
  }
  void click(int row, int viewColumn, Qt::KeyboardModifiers modifiers = {}) {
    QTest::mouseClick(w.tableView->viewport(), Qt::LeftButton, modifiers, cell(row, viewColumn));
  }
  void clickHeader(int viewColumn) {
    QHeaderView* header = w.tableView->horizontalHeader();
    // Ten pixels into the section keeps the press off its edge, where a header may start a resize
    // instead of a selection.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(viewColumn) + 10, header->height() / 2));
  }
  QToolButton* toolbarButton(QAction* action) const {
    return qobject_cast<QToolButton*>(w.toolbar->widgetForAction(action));
  }
};

TEST_F(GridInteractionFixture, SelectMergeFillEditAndUndoThroughTheWindow) {
  openAndSplit("a,b\nc,d\ne,f\ng,h");
  ASSERT_EQ(grid(), "a,b/c,d/e,f/g,h");

  click(1, 0);
  click(2, 0, Qt::ShiftModifier);
  EXPECT_EQ(h.controller.clipboardData().workspace().selected2DIndexSet().stringPlus1FromAllIndexes(), "Lines: 2 - 3");
  ASSERT_TRUE(h.menus.performGridOperation(op::MergeUp)->isEnabled()) << "the click re-enabled the commands";
  h.menus.performGridOperation(op::MergeUp)->trigger();
  ClipboardPromptDialog* prompt = w.cellSheets->promptDialog();
  ASSERT_TRUE(prompt->isVisible());
  QTest::keyClicks(prompt->textField, "-");
  prompt->okButton->click();
  // Merging joins the two lines cell by cell with the typed "-": c,d and e,f become c-e,d-f.
  EXPECT_EQ(grid(), "a,b/c-e,d-f/g,h");
  EXPECT_EQ(h.menus.undo->text(), "Undo Merge Up");

  clickHeader(1);
  ASSERT_TRUE(toolbarButton(h.menus.fill)->isEnabled());
  toolbarButton(h.menus.fill)->click();
  FillCellsDialog* fill = w.cellSheets->fillDialog();
  ASSERT_TRUE(fill->isVisible());
  fill->typePopUp->setCurrentIndex(fill->typePopUp->findData(1));
  QTest::keyClicks(fill->withTextField, "1");
  fill->doneButton()->click();
  // The sequence starts at the typed 1 and runs down the three remaining lines, replacing a, c-e
  // and g.
  EXPECT_EQ(grid(), "1,b/2,d-f/3,h");
  EXPECT_EQ(h.menus.undo->text(), "Undo Fill Cells");

  // View column 2 is data column 1. Down then moves from b to d-f, the cell that Return opens.
  click(0, 2);
  QTest::keyClick(w.tableView, Qt::Key_Down);
  QTest::keyClick(w.tableView, Qt::Key_Return);
  CellDetailsDialog* details = w.cellSheets->cellDetailsDialog();
  ASSERT_TRUE(details->isVisible());
  EXPECT_EQ(details->textField->text(), "d-f");
  QTest::keyClicks(details->textField, "x");
  QTest::keyClick(details->textField, Qt::Key_Return);
  // Typing replaced the whole text; had the cursor merely stood at its end, the cell would read
  // d-fx.
  EXPECT_EQ(grid(), "1,b/2,x/3,h");
  EXPECT_EQ(h.menus.undo->text(), "Undo Edit Cell");

  // One undo takes back the edit alone, so the fill and the merge stay.
  h.menus.undo->trigger();
  EXPECT_EQ(grid(), "1,b/2,d-f/3,h");
  // Reads the view's own model too, since grid() looks only at the workspace.
  EXPECT_EQ(w.tableView->model()->index(1, 2).data().toString(), "d-f");
}

TEST_F(GridInteractionFixture, CtrlASelectsEveryLineAndFewColumnsShareTheWidth) {
  // The second line has one cell, so the grid is ragged and the widths must follow the longest
  // line.
  openAndSplit("a,b,c\nd");
  click(0, 1);
  h.menus.selectAll->trigger();
  EXPECT_EQ(h.controller.clipboardData().workspace().selected2DIndexSet().stringPlus1FromAllIndexes(),
            "Lines: 1 - 2; Cells: (1, 1)");
  // The room left beside the line numbers is divided among three data columns; the integer
  // division is why one pixel of difference is allowed.
  const int shared = (w.tableView->viewport()->width() - w.tableView->columnWidth(0)) / 3;
  EXPECT_NEAR(w.tableView->columnWidth(1), shared, 1);
  h.menus.performGridOperation(op::FlipVertical)->trigger();
  EXPECT_NEAR(w.tableView->columnWidth(1), shared, 1) << "an operation keeps the widths";
}

}  // namespace
}  // namespace quarlo
