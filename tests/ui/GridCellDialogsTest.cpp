// The clipboard grid's cell sheets through their real widgets: what they show when they
// open (remembered records, the focused cell, the prompt's text), what Done performs and
// remembers, that Cancel and Escape change nothing, and that every control is named.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "GridViewHarness.h"
#include "clipboard/ClipboardDefaults.h"

namespace quarlo {
namespace {

using testing::GridViewHarness;
using testing::record;
using K = RecordKey;
namespace keys = clipboard_keys;

// Picks an entry by its stored tag, not its position. The tag is wrapped as qlonglong because
// std::int64_t is long on some platforms, which QVariant's constructors do not accept without
// ambiguity. An unknown tag makes findData return -1, which leaves the pop-up with no current
// entry.
void choose(QComboBox* popUp, std::int64_t tag) { popUp->setCurrentIndex(popUp->findData(QVariant::fromValue<qlonglong>(tag))); }

// Key clicks insert at the cursor, so the remembered text has to go first or the new text would be
// mixed into it.
void retype(QLineEdit* field, const char* text) {
  field->clear();
  QTest::keyClicks(field, text);
}

TEST(GridCellDialogs, TrimShowsItsRememberedRecordAndTrimsTheSelection) {
  GridViewHarness h;
  h.load("xax,xb\nxc,d");
  // The record must be in the defaults before the button is pressed, because the sheet fills its
  // controls from it on opening. Here IntArg1 comes back in the first pop-up, IntArg3 in the
  // second, IntArg2 in the check box and Arg2 in the text field.
  storeLastDictionaryToDefaults(
      h.defaults, record(op::TrimCells, {{K::IntArg1, 1}, {K::IntArg2, 1}, {K::IntArg3, 2}, {K::Arg2, "q"}}),
      keys::ClipboardDataTrimKey);
  // View column 1 is the first grid column, since view column 0 holds the line numbers. The
  // selection text counts from 1, so the record below names it "Columns: 1".
  h.clickHeader(1);
  h.sheets.windows().clipboardDataWindowTrimButtonPressed();
  TrimCellsDialog* d = h.sheets.trimDialog();
  ASSERT_TRUE(d->isVisible());
  EXPECT_EQ(d->windowModality(), Qt::WindowModal);
  EXPECT_EQ(d->parentWidget(), &h.window);
  EXPECT_EQ(d->trimWhatPopUp->currentData().toLongLong(), 1);
  EXPECT_EQ(d->trimFromPopUp->currentData().toLongLong(), 2);
  EXPECT_EQ(d->textField->text(), "q");
  EXPECT_TRUE(d->caseSensitiveButton->isChecked());

  choose(d->trimWhatPopUp, 0);
  choose(d->trimFromPopUp, 1);
  retype(d->textField, "x");
  d->caseSensitiveButton->click();
  d->doneButton()->click();
  EXPECT_FALSE(d->isVisible());
  // In the selected column "xax" becomes "ax", keeping its last x, and "xc" becomes "c". The "xb"
  // in the second column stays because it is not selected.
  EXPECT_EQ(h.grid(), "ax,xb/c,d");
  // The performed record also carries the selection in Arg1, which the remembered one lacked. The
  // same record must end both the operation list and the defaults entry.
  const OperationRecord done =
      record(op::TrimCells, {{K::IntArg1, 0}, {K::IntArg2, 0}, {K::IntArg3, 1}, {K::Arg1, "Columns: 1"}, {K::Arg2, "x"}});
  EXPECT_EQ(h.workspace.clipboardDataOperationsArray().back(), done);
  EXPECT_EQ(lastDictionaryFromDefaults(h.defaults, keys::ClipboardDataTrimKey), done);
}

TEST(GridCellDialogs, ReplaceOpensEmptyTheFirstTimeAndReopensWithItsTexts) {
  GridViewHarness h;
  h.load("Aa,b");
  // Selects the single cell "Aa". Its two letters differ only in case, so a case-sensitive
  // replacement of "a" gives "Az", while an insensitive one would give "zz".
  h.click(0, 1);
  h.sheets.windows().clipboardDataWindowReplaceButtonPressed();
  ReplaceCellsDialog* d = h.sheets.replaceDialog();
  EXPECT_EQ(d->typePopUp->currentData().toLongLong(), 0);
  EXPECT_EQ(d->whatTextField->text(), "");
  EXPECT_EQ(d->withTextField->text(), "");
  EXPECT_FALSE(d->caseSensitiveButton->isChecked());
  QTest::keyClicks(d->whatTextField, "a");
  QTest::keyClicks(d->withTextField, "z");
  d->caseSensitiveButton->click();
  d->doneButton()->click();
  EXPECT_EQ(h.grid(), "Az,b");

  // The dialog object is reused, so its widgets are changed behind its back here. The checks after
  // reopening can then pass only if the sheet loads the remembered record again.
  d->whatTextField->clear();
  d->caseSensitiveButton->setChecked(false);
  h.sheets.windows().clipboardDataWindowReplaceButtonPressed();
  EXPECT_EQ(d->whatTextField->text(), "a");
  EXPECT_EQ(d->withTextField->text(), "z");
  EXPECT_TRUE(d->caseSensitiveButton->isChecked());
  d->cancelButton()->click();
  EXPECT_FALSE(d->isVisible());
}

TEST(GridCellDialogs, FillWithASequenceRecordsItsTypeAndText) {
  GridViewHarness h;
  h.load("a,b\nc\nd,e");
  h.clickHeader(2);
  h.sheets.windows().clipboardDataWindowFillButtonPressed();
  FillCellsDialog* d = h.sheets.fillDialog();
  EXPECT_TRUE(d->withTextField->placeholderText().isEmpty());
  choose(d->typePopUp, 1);
  EXPECT_FALSE(d->withTextField->placeholderText().isEmpty()) << "a sequence says how it is typed";
  QTest::keyClicks(d->withTextField, "1,2");
  d->doneButton()->click();
  // The text "1,2" means start at 1 and step by 2. The middle line has no second cell and uses up
  // no value, so the last line gets 3 and not 5.
  EXPECT_EQ(h.grid(), "a,1/c/d,3") << "a row without the column has no cell to fill";
  EXPECT_EQ(h.workspace.clipboardDataOperationsArray().back(),
            record(op::FillCells, {{K::IntArg1, 1}, {K::Arg1, "1,2"}, {K::Arg2, "Columns: 2"}}));
}

TEST(GridCellDialogs, CellDetailsEditsTheFocusedCellOrReportsThatThereIsNone) {
  GridViewHarness h;
  h.load("a,b\nc");
  h.click(0, 2);
  // Return in the grid opens the sheet for the focused cell, which the click at view column 2
  // placed on "b", grid column 1.
  h.key(Qt::Key_Return);
  CellDetailsDialog* d = h.sheets.cellDetailsDialog();
  ASSERT_TRUE(d->isVisible());
  EXPECT_EQ(d->textField->text(), "b");
  QTest::keyClicks(d->textField, "B");  // the text is selected, so typing replaces it
  QTest::keyClick(d->textField, Qt::Key_Return);
  EXPECT_FALSE(d->isVisible());
  EXPECT_EQ(h.grid(), "a,B/c");

  // Without a focus the sheet still opens, with an empty text. Done then reports the failure in
  // the status line instead of changing a cell.
  h.workspace.resetClipboardDataFocusAndSelection();
  h.key(Qt::Key_Return);
  EXPECT_EQ(d->textField->text(), "");
  d->doneButton()->click();
  EXPECT_EQ(h.status.text, "Index out of range");
  EXPECT_TRUE(h.status.isError);

  h.click(1, 1);
  h.key(Qt::Key_Return);
  QTest::keyClick(d, Qt::Key_Escape);
  EXPECT_FALSE(d->isVisible()) << "Escape cancels";
  EXPECT_EQ(h.grid(), "a,B/c");
}

TEST(GridCellDialogs, PromptShowsItsTextsAndRefusesAShortJoin) {
  GridViewHarness h;
  h.load("a\nb\nc\nd");
  h.defaults.setText(keys::JoinRows, "2");
  // The prompt's texts and defaults key come from the command, and promptFor is dereferenced
  // unchecked, so this works only for operations that have a prompt.
  h.sheets.windows().promptAndStoreDefaultsKey(*h.commands.promptFor(op::GridJoinLines));
  ClipboardPromptDialog* d = h.sheets.promptDialog();
  ASSERT_TRUE(d->isVisible());
  EXPECT_EQ(d->windowModality(), Qt::WindowModal);
  EXPECT_EQ(d->messageLabel->text(), "Number of consecutive lines to join:");
  EXPECT_FALSE(d->informativeLabel->isVisible());
  EXPECT_EQ(d->textField->text(), "2");
  EXPECT_EQ(d->textField->width(), 200);
  // The "2" on show must be replaced by the typed "1". Were the key added to it, the field would
  // read 12 or 21, and neither is below the minimum of 2.
  QTest::keyClicks(d->textField, "1");
  d->okButton->click();
  EXPECT_FALSE(d->isVisible());
  EXPECT_EQ(h.alerts.shown.back().message, "You must join at least 2 rows");
  // A refused answer must not overwrite the remembered one, so the next prompt would still offer
  // 2.
  EXPECT_EQ(h.defaults.textValue(keys::JoinRows, ""), "2");
  EXPECT_EQ(h.grid(), "a/b/c/d");

  h.click(0, 0);
  h.click(1, 0, Qt::ShiftModifier);
  // The same dialog object now serves another command, so both labels must be set anew and the
  // informative one, hidden for the join, must appear.
  h.sheets.windows().promptAndStoreDefaultsKey(*h.commands.promptFor(op::MergeDown));
  EXPECT_EQ(d->messageLabel->text(), "Merge Lines");
  EXPECT_EQ(d->informativeLabel->text(), "Enter any text to insert between lines:");
  EXPECT_TRUE(d->informativeLabel->isVisible());
  QTest::keyClick(d, Qt::Key_Escape);
  EXPECT_FALSE(d->isVisible());
  EXPECT_EQ(h.grid(), "a/b/c/d");
}

TEST(GridCellDialogs, EveryControlHasAnAccessibleName) {
  GridViewHarness h;
  h.load("a");
  for (GridCellWindow window : {GridCellWindow::kTrim, GridCellWindow::kReplace, GridCellWindow::kFill,
                                GridCellWindow::kCellDetails, GridCellWindow::kPrompt}) {
    // The prompt sheet takes its texts from a command, so it is opened through one instead of
    // through showSheet.
    if (window == GridCellWindow::kPrompt) {
      h.sheets.windows().promptAndStoreDefaultsKey(*h.commands.promptFor(op::MergeLeft));
    } else {
      h.sheets.showSheet(window);
    }
    QDialog* d = h.sheets.dialog(window);
    for (QWidget* control : d->findChildren<QWidget*>()) {
      const bool isControl = qobject_cast<QLineEdit*>(control) || qobject_cast<QComboBox*>(control) ||
                             qobject_cast<QAbstractButton*>(control);
      // findChildren also returns widgets nested inside others. The line edit within an editable
      // combo box is skipped because the combo box itself is checked for the name.
      if (!isControl || qobject_cast<QComboBox*>(control->parentWidget())) continue;
      EXPECT_FALSE(control->accessibleName().isEmpty())
          << d->windowTitle().toStdString() << ": " << control->metaObject()->className();
    }
    h.sheets.closeSheet(window);
  }
}

}  // namespace
}  // namespace quarlo
