// The clipboard grid in a real table view: mouse presses, header clicks and keys reach the
// grid's rules with their modifiers, the cells are painted from the grid's selection and
// focus, the columns are laid out and fitted, and a user's whole session of selecting,
// merging, filling, editing and undoing changes the grid step by step.
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QComboBox>
#include <QTest>

#include "GridViewHarness.h"
#include "ui/GridCellDelegate.h"

namespace quarlo {
namespace {

using testing::GridViewHarness;
using Focus = std::pair<std::int64_t, std::int64_t>;

// The lines have 3, 2, 3, 1, 3, 1, 1 and 1 cells, so many positions in the three columns hold no
// cell. Each letter occurs once, which shows in the grid text exactly which cell changed.
constexpr const char* kEightRows = "a,b,c\nd,e\nf,g,h\ni\nj,k,l\nm\nn\no";

TEST(GridViewInput, TranslatesQtModifiersAndKeys) {
  EXPECT_EQ(gridModifiers(Qt::ShiftModifier | Qt::AltModifier), GridModifiers::kShift | GridModifiers::kAlt);
  // The keypad flag is dropped and Meta counts as no modifier, so a key on the numeric pad follows
  // the same rules as its twin on the main keyboard.
  EXPECT_EQ(gridModifiers(Qt::ControlModifier | Qt::KeypadModifier), GridModifiers::kControl);
  EXPECT_EQ(gridModifiers(Qt::MetaModifier), GridModifiers::kNone);
  EXPECT_EQ(gridKey(Qt::Key_Enter), GridKey::kReturn);
  EXPECT_EQ(gridKey(Qt::Key_Backtab), GridKey::kBacktab);
  EXPECT_EQ(gridKey(Qt::Key_Delete), GridKey::kOther);
}

TEST(GridViewInput, MousePressesReachTheRulesWithTheirModifiers) {
  GridViewHarness h;
  h.load(kEightRows);
  // Three countings meet here: the view position (2, 1) is grid cell (2, 0), because of the
  // line-number column, and the selection text writes it from 1 as (3, 1).
  h.click(2, 1);
  EXPECT_EQ(h.selection(), "Cells: (3, 1)");
  EXPECT_EQ(h.focus(), Focus(2, 0));
  // A Control press adds a cell but leaves the focus where the plain press put it. The Alt press
  // further down changes nothing in the selection.
  h.click(0, 3, Qt::ControlModifier);
  EXPECT_EQ(h.selection(), "Cells: (1, 3)+(3, 1)");
  EXPECT_EQ(h.focus(), Focus(2, 0));
  h.click(4, 2, Qt::AltModifier);
  EXPECT_EQ(h.selection(), "Cells: (1, 3)+(3, 1)");
  h.click(1, 0);
  h.click(3, 0, Qt::ShiftModifier);
  EXPECT_EQ(h.selection(), "Lines: 2 - 4");
  // The row equals that of the cell pressed first, not the rows 1 and 3 pressed just now. Column
  // -1 means that no column has the focus.
  EXPECT_EQ(h.focus(), Focus(2, -1));
  h.click(6, 0, Qt::ControlModifier);
  EXPECT_EQ(h.selection(), "Lines: 2 - 4, 7");

  h.doubleClick(5, 0);
  EXPECT_EQ(h.selection(), "") << "the second press of a double click deselects the line";
  // On a cell the second press keeps the selection and opens the details sheet, unlike on a line
  // number.
  h.doubleClick(1, 2);
  EXPECT_EQ(h.selection(), "Cells: (2, 2)");
  ASSERT_TRUE(h.sheets.cellDetailsDialog()->isVisible());
  EXPECT_EQ(h.sheets.cellDetailsDialog()->textField->text(), "e");
  h.sheets.cellDetailsDialog()->cancelButton()->click();

  h.table->setColumnWidth(3, 40);  // leave room right of the last column
  const QRect last = h.table->visualRect(h.model.index(0, 3));
  QTest::mouseClick(h.table->viewport(), Qt::LeftButton, {}, QPoint(last.right() + 20, last.center().y()));
  EXPECT_EQ(h.selection(), "") << "no position that is not a cell is selected";
  // The selection is already empty at this point, so the check fails if the right button were to
  // select the cell under it.
  QTest::mouseClick(h.table->viewport(), Qt::RightButton, {}, h.cellCentre(0, 1));
  EXPECT_EQ(h.selection(), "") << "only the left button selects";
}

TEST(GridViewInput, HeaderClicksCarryTheirModifiers) {
  GridViewHarness h;
  h.load(kEightRows);
  h.click(2, 1);
  // A plain header click replaces the selected cell and also takes the focus away. Shift then
  // extends from this column to the third, and Control removes the second one from that range.
  h.clickHeader(1);
  EXPECT_EQ(h.selection(), "Columns: 1");
  EXPECT_EQ(h.focus(), Focus(-1, -1));
  h.clickHeader(3, Qt::ShiftModifier);
  EXPECT_EQ(h.selection(), "Columns: 1 - 3");
  h.clickHeader(2, Qt::ControlModifier);
  EXPECT_EQ(h.selection(), "Columns: 1, 3");
  h.click(0, 1);
  // The header above the line numbers selects all the lines but does not drop the cell selected
  // before, so both parts appear in the text.
  h.clickHeader(0);
  EXPECT_EQ(h.selection(), "Lines: 1 - 8; Cells: (1, 1)");
}

TEST(GridViewInput, KeysMoveTheFocusOnlyAndCtrlAReachesSelectAll) {
  GridViewHarness h;
  h.load(kEightRows);
  h.key(Qt::Key_Down);
  EXPECT_EQ(h.focus(), Focus(-1, -1)) << "no focus, nothing moves";
  h.click(2, 1);
  h.key(Qt::Key_Down);
  EXPECT_EQ(h.focus(), Focus(3, 0));
  h.key(Qt::Key_Right, Qt::AltModifier);
  EXPECT_EQ(h.focus(), Focus(3, 2));
  h.key(Qt::Key_Up, Qt::AltModifier);
  EXPECT_EQ(h.focus(), Focus(0, 2));
  // Qt delivers Shift+Tab as Key_Backtab with Shift still set, so the test sends that pair.
  h.key(Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(h.focus(), Focus(0, 1));
  h.key(Qt::Key_Tab);
  EXPECT_EQ(h.focus(), Focus(0, 2));
  EXPECT_TRUE(h.table->hasFocus()) << "Tab moves the grid's focus, not the window's";
  h.key(Qt::Key_Backspace);
  // The selection is still the cell clicked at the start, which shows that none of the moves
  // touched it.
  EXPECT_EQ(h.selection(), "Cells: (3, 1)");
  EXPECT_EQ(h.grid(), "a,b,c/d,e/f,g,h/i/j,k,l/m/n/o");
  h.key(Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(h.selection(), "Lines: 1 - 8; Cells: (3, 1)");
  EXPECT_EQ(h.focus(), Focus(0, 2));

  // Pressing a line number first replaces the selected cell, so selecting everything now gives the
  // lines alone, unlike after Ctrl+A above.
  h.click(0, 0);
  QMetaObject::invokeMethod(h.table, "selectAll");  // as Edit > Select All does
  EXPECT_EQ(h.selection(), "Lines: 1 - 8");
}

TEST(GridViewInput, ReportsSelectionChangesAndRunsTheSheetsThroughTheWindow) {
  GridViewHarness h;
  h.load("a,b\nc,d");
  int changes = 0;
  // Connected after load, so the counter holds just the changes made by the two clicks below.
  QObject::connect(h.input, &GridViewInput::selectionChanged, [&changes] { ++changes; });
  h.click(0, 1);
  h.clickHeader(2);
  EXPECT_EQ(changes, 2);
  h.key(Qt::Key_Down);
  EXPECT_EQ(changes, 2) << "moving the focus changes no selection";

  std::vector<std::string> ran;
  // The runner is handed the command and has to call it itself. Reading the grid after the call
  // shows that the fill happens inside the runner, and one entry in the list means that it ran
  // once.
  h.sheets.setCommandRunner([&h, &ran](const std::function<void()>& command) {
    command();
    ran.push_back(h.grid());
  });
  h.sheets.windows().clipboardDataWindowFillButtonPressed();
  QTest::keyClicks(h.sheets.fillDialog()->withTextField, "z");
  h.sheets.fillDialog()->doneButton()->click();
  EXPECT_EQ(ran, std::vector<std::string>{"a,z/c,z"});
}

TEST(GridViewInput, PaintsTheSelectionFocusMissingCellsAndTheAreaRightOfTheColumns) {
  GridViewHarness h;
  h.load("a,b,c\nd");
  h.click(1, 0);  // line 2, which has one cell of three
  // The highlight colour depends on the keyboard focus, so the comparisons with the focused fill
  // below would mean nothing without it.
  ASSERT_TRUE(h.table->hasFocus());
  const QColor selected = gridCellFill(GridCellLook::kHighlighted, true);
  EXPECT_EQ(h.colourAt(h.cellCentre(1, 1)), selected);
  EXPECT_EQ(h.colourAt(h.cellCentre(1, 3)), selected) << "a selected line covers its grey positions";
  EXPECT_NE(h.colourAt(h.cellCentre(1, 0)), selected) << "line numbers are never highlighted";
  EXPECT_EQ(h.colourAt(h.cellCentre(0, 1)).alpha(), 255);
  EXPECT_NE(h.colourAt(h.cellCentre(0, 1)), selected);

  h.click(0, 2);
  EXPECT_EQ(h.colourAt(h.cellCentre(1, 3)), QColor(128, 128, 128)) << "a position that is no cell";
  h.table->clearFocus();
  EXPECT_EQ(h.colourAt(h.cellCentre(0, 2)), gridCellFill(GridCellLook::kHighlighted, false));

  // The columns normally fill the view, so the last one is narrowed to leave a strip beside it
  // that can be sampled.
  h.table->setColumnWidth(3, 40);
  const QRect last = h.table->visualRect(h.model.index(0, 3));
  EXPECT_EQ(h.colourAt(QPoint(last.right() + 20, last.center().y())), gridAreaRightOfColumnsFill());
  const QRect belowRows = h.table->visualRect(h.model.index(1, 3));
  EXPECT_NE(h.colourAt(QPoint(last.right() + 20, belowRows.bottom() + 30)), gridAreaRightOfColumnsFill())
      << "only rows that hold data";
}

TEST(GridViewInput, SharesTheWidthAmongFewColumnsAndFitsAColumnToItsTexts) {
  GridViewHarness h;
  h.load("a,b,c\nd");
  EXPECT_EQ(h.table->columnWidth(0), h.lineNumberWidth) << "the view's own";
  // The width left beside the line numbers is split among the three data columns. It is computed
  // on each call, so it follows the resize, and the tolerance of 1 allows for the rounding.
  const auto shared = [&h] {
    return (h.table->viewport()->width() - h.lineNumberWidth) / 3;
  };
  EXPECT_NEAR(h.table->columnWidth(1), shared(), 1);
  EXPECT_EQ(h.table->columnWidth(3), h.table->columnWidth(1));
  h.window.resize(900, 400);
  // The resize reaches the view through the event loop, so the widths are read after the events
  // have run.
  QCoreApplication::processEvents();
  EXPECT_NEAR(h.table->columnWidth(2), shared(), 1) << "fewer than 6 columns follow the window";

  h.load("a,b,c,d,e\nf");
  const int fiveWide = h.table->columnWidth(1);
  h.window.resize(640, 400);
  QCoreApplication::processEvents();
  EXPECT_EQ(h.table->columnWidth(1), fiveWide) << "six columns with the line numbers keep their widths";

  h.load("a,b,c,d,e,f\ng");
  EXPECT_EQ(h.table->columnWidth(4), 100);
  // The long text goes into the second line, so fitting the column must measure more than its
  // first cell.
  h.workspace.performClipboardDataOperation(testing::record(op::EditCell, {{RecordKey::IntArg1, 1},
                                                                          {RecordKey::IntArg2, 0},
                                                                          {RecordKey::Arg1, "a long cell text"}}));
  // Emitting the header's signal replaces a real double click on the column's edge, whose exact
  // position would depend on the style.
  emit h.table->horizontalHeader()->sectionHandleDoubleClicked(1);
  EXPECT_NEAR(h.table->columnWidth(1), h.table->fontMetrics().horizontalAdvance("a long cell text") + 6, 2);
  // Each accented letter takes two bytes in UTF-8, so a width measured byte by byte would come out
  // too large.
  const char* const accented = "\u00e9t\u00e9 \u00e0 la plage, \u00e9t\u00e9 \u00e0 la montagne";
  h.workspace.performClipboardDataOperation(
      testing::record(op::EditCell, {{RecordKey::IntArg1, 0}, {RecordKey::IntArg2, 0}, {RecordKey::Arg1, accented}}));
  emit h.table->horizontalHeader()->sectionHandleDoubleClicked(1);
  EXPECT_NEAR(h.table->columnWidth(1), h.table->fontMetrics().horizontalAdvance(QString::fromUtf8(accented)) + 6, 2)
      << "texts beyond ASCII are measured too";
  emit h.table->horizontalHeader()->sectionHandleDoubleClicked(2);
  EXPECT_EQ(h.table->columnWidth(2), 40) << "never narrower than 40";
}

// A user's session: select two lines by their numbers, merge them through the prompt, fill
// a column with a sequence, edit a cell from the keyboard, and undo the edit.
TEST(GridViewInput, SelectMergeFillEditAndUndoAsAUserDoes) {
  GridViewHarness h;
  h.load("a,b\nc,d\ne,f\ng,h");

  h.click(1, 0);
  h.click(2, 0, Qt::ShiftModifier);
  EXPECT_EQ(h.selection(), "Lines: 2 - 3");
  ASSERT_TRUE(h.commands.isEnabled(op::MergeUp, true));
  h.sheets.windows().promptAndStoreDefaultsKey(*h.commands.promptFor(op::MergeUp));
  ClipboardPromptDialog* prompt = h.sheets.promptDialog();
  ASSERT_TRUE(prompt->isVisible());
  QTest::keyClicks(prompt->textField, "-");
  prompt->okButton->click();
  EXPECT_EQ(h.grid(), "a,b/c-e,d-f/g,h");
  EXPECT_EQ(h.selection(), "Lines: 2");

  h.clickHeader(1);
  ASSERT_TRUE(h.commands.isEnabled(op::FillCells, true));
  h.sheets.windows().clipboardDataWindowFillButtonPressed();
  FillCellsDialog* fill = h.sheets.fillDialog();
  fill->typePopUp->setCurrentIndex(fill->typePopUp->findData(1));
  QTest::keyClicks(fill->withTextField, "10,10");
  fill->doneButton()->click();
  // "10,10" starts at 10 and steps by 10, so the three lines left after the merge get 10, 20 and
  // 30.
  EXPECT_EQ(h.grid(), "10,b/20,d-f/30,h");

  h.click(0, 2);
  // Down moves the focus to "d-f" while the selection stays on "b". Return must edit the focused
  // cell, and the selection check at the end still finds the clicked one.
  h.key(Qt::Key_Down);
  h.key(Qt::Key_Return);
  CellDetailsDialog* cell = h.sheets.cellDetailsDialog();
  ASSERT_TRUE(cell->isVisible());
  EXPECT_EQ(cell->textField->text(), "d-f");
  QTest::keyClicks(cell->textField, "x");
  cell->doneButton()->click();
  EXPECT_EQ(h.grid(), "10,b/20,x/30,h");
  EXPECT_EQ(h.undo.undoActionName(), "Edit Cell");

  ASSERT_TRUE(h.undo.undo());
  EXPECT_EQ(h.grid(), "10,b/20,d-f/30,h");
  EXPECT_EQ(h.selection(), "Cells: (1, 2)") << "undo keeps the selection";
  EXPECT_EQ(h.focus(), Focus(1, 1));
}

}  // namespace
}  // namespace quarlo
