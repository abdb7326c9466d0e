// The initial, final, character and line windows through their real widgets: what a record
// shows, what the user changes, and what Done stores.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include "DialogTestSupport.h"
#include "model/OperationCode.h"
#include "ui/InitialFinalDialogs.h"
#include "ui/LineOperationDialogs.h"

namespace quarlo {
namespace {

using namespace quarlo::testing;
using K = RecordKey;

TEST(InitialFinalDialogs, InitialShowsFlagsAndEscapedSeparatorsAndStoresEdits) {
  DialogHarness h;
  // The flags 49 are 32 + 16 + 1, and the three boxes below are checked for them. Clearing the
  // quotes box leaves 17, so that box owns the 32.
  auto* d = h.edit<InitialOperationDialog>(
      record(op::Initial, {{K::IntArg1, 49}, {K::IntArg2, 30}, {K::Arg1, "\r\n"}, {K::Arg2, ","}}));
  EXPECT_TRUE(d->isVisible());
  EXPECT_EQ(d->windowModality(), Qt::WindowModal);
  EXPECT_TRUE(d->splitContentsIntoLinesCheckbox->isChecked());
  EXPECT_TRUE(d->splitLinesIntoColumnsCheckbox->isChecked());
  EXPECT_TRUE(d->removeQuotesCheckbox->isChecked());
  EXPECT_EQ(d->decodeAsPopUp->currentData().toLongLong(), 3);
  // A real carriage return and line feed cannot be seen or typed in the field, so they are shown
  // as escapes. Done turns them back into the two characters, and the typed backslash and t into a
  // tab.
  EXPECT_EQ(d->lineSeparatorComboBox->currentText(), "\\r\\n");

  d->removeQuotesCheckbox->click();
  d->columnSeparatorComboBox->lineEdit()->clear();
  QTest::keyClicks(d->columnSeparatorComboBox->lineEdit(), "\\t");
  const OperationRecord stored = h.doneEditing(d);
  EXPECT_EQ(h.doneWindow, OperationWindow::Initial);
  EXPECT_EQ(stored.intValue(K::IntArg1), 17);
  EXPECT_EQ(stored.intValue(K::IntArg2), 30);
  EXPECT_EQ(stored.textValue(K::Arg1), "\r\n");
  EXPECT_EQ(stored.textValue(K::Arg2), "\t");
}

TEST(InitialFinalDialogs, FinalKeepsForeignBitsAndFallsBackToUtf8) {
  struct Case {
    std::int64_t storedEncoding;
    std::int64_t shownTag;
    std::int64_t storedBack;
  };
  // Each case gives the stored encoding, the tag shown for it and the value Done writes. The 5
  // matches no entry, so it shows the fallback tag 1 and comes back as 4, while 12 and 1 survive
  // the round trip.
  for (const Case c : {Case{12, 2, 12}, Case{5, 1, 4}, Case{1, 4, 1}}) {
    DialogHarness h;
    auto* d = h.edit<FinalOperationDialog>(record(op::Final, {{K::IntArg1, 1 | 8},
                                                              {K::IntArg2, c.storedEncoding},
                                                              {K::IntArg3, 3},
                                                              {K::Arg3, "/out"},
                                                              {K::Arg4, "a.csv"}}));
    EXPECT_EQ(d->encodeAsPopUp->currentData().toLongLong(), c.shownTag) << c.storedEncoding;
    EXPECT_TRUE(d->addQuotesCheckbox->isChecked());
    EXPECT_FALSE(d->addLineSeparatorCheckbox->isChecked());
    EXPECT_EQ(d->writeModePopUp->currentData().toLongLong(), 3);
    d->addLineSeparatorCheckbox->click();
    d->fileNameTextField->setText("b.txt");
    const OperationRecord stored = h.doneEditing(d);
    // The record starts with 1 + 8 = 9 and the click adds 2, giving 11. Rebuilding the value from
    // the two boxes alone would lose the 8.
    EXPECT_EQ(stored.intValue(K::IntArg1), 1 | 2 | 8) << "bit 8 belongs to no control and stays";
    EXPECT_EQ(stored.intValue(K::IntArg2), c.storedBack);
    EXPECT_EQ(stored.textValue(K::Arg4), "b.txt");
    EXPECT_EQ(stored.textValue(K::Arg3), "/out");
  }
}

TEST(LineDialogs, SkipLinePlaceholderFollowsTheChosenType) {
  DialogHarness h;
  auto* d = h.add<SkipLineDialog>(op::SkipLine);
  EXPECT_TRUE(d->textField->placeholderText().isEmpty());
  // The placeholder explains the line-number syntax and belongs to type 2 alone among the types
  // tried here. It must go away again when another type is chosen.
  d->skipIfPopUp->setCurrentIndex(d->skipIfPopUp->findData(2));
  EXPECT_EQ(d->textField->placeholderText(), "1, 2, 5 - 8");
  d->skipIfPopUp->setCurrentIndex(d->skipIfPopUp->findData(1));
  EXPECT_TRUE(d->textField->placeholderText().isEmpty());
  QTest::keyClicks(d->textField, "total");
  d->caseSensitiveButton->click();
  const OperationRecord added = h.doneAdding(d, op::SkipLine);
  EXPECT_EQ(added, record(op::SkipLine, {{K::IntArg1, 1}, {K::IntArg2, 1}, {K::Arg1, "total"}}));

  // Here nobody touches the pop-up, so the placeholder has to be set while the record is loaded
  // too. The record has no IntArg1, which shows as an unchecked box.
  auto* edited = h.edit<SkipLineDialog>(record(op::SkipLine, {{K::IntArg2, 2}, {K::Arg1, "1-3"}}));
  EXPECT_EQ(edited->textField->placeholderText(), "1, 2, 5 - 8");
  EXPECT_EQ(edited->textField->text(), "1-3");
  EXPECT_FALSE(edited->caseSensitiveButton->isChecked());
}

TEST(LineDialogs, EditedRecordsComeBackThroughTheWidgetsUnchanged) {
  // These texts hold a backslash followed by a letter, not control characters. They must come back
  // as written, unlike the separators of the initial window, which are converted.
  const std::vector<OperationRecord> records = {
      record(op::ReplaceCharacter, {{K::IntArg1, 0}, {K::IntArg2, 2}, {K::Arg1, "a\\tb"}, {K::Arg2, "_"}}),
      record(op::TrimLine, {{K::IntArg1, 1}, {K::IntArg2, 3}, {K::IntArg3, 2}, {K::Arg1, "[0-9]+"}}),
      record(op::ReplaceLine, {{K::IntArg1, 0}, {K::IntArg2, 1}, {K::Arg1, "(a)"}, {K::Arg2, "$1"}}),
      record(op::JoinLines, {{K::IntArg1, 3}, {K::Arg1, " \\n "}}),
      record(op::SetFinalNumberOfColumns, {{K::IntArg1, 7}, {K::Arg1, "n/a"}}),
  };
  for (const OperationRecord& r : records) {
    DialogHarness h;
    // The common base type is enough, since the test touches no control of a particular dialog. A
    // new harness for each record keeps one dialog's state from reaching the next.
    auto* d = h.edit<OperationDialog>(r);
    EXPECT_EQ(h.doneEditing(d), r) << r.code();
  }
}

TEST(LineDialogs, NumberFieldsReadTheirIntegerValue) {
  DialogHarness h;
  auto* d = h.add<JoinLinesDialog>(op::JoinLines);
  EXPECT_EQ(d->numberToJoinTextField->text(), "0");
  d->numberToJoinTextField->setText("abc");
  // Text that is no number reads as 0. The default of -1 tells a stored 0 apart from a value that
  // was never written.
  EXPECT_EQ(h.doneAdding(d, op::JoinLines).intValue(K::IntArg1, -1), 0);

  // The new record's number of columns is taken from the file passed in, which has seven.
  const InputFileRecord file = fileWithColumns({"a", "b", "c", "d", "e", "f", "g"});
  auto* columns = h.add<SetNumberOfColumnsDialog>(op::SetInitialNumberOfColumns, &file);
  EXPECT_EQ(columns->requiredNumberOfColumnsTextField->text(), "7");
}

TEST(LineDialogs, CancelAndEscapeReachTheControllerWithoutClosing) {
  DialogHarness h;
  auto* d = h.add<TrimLineDialog>(op::TrimLine);
  // Cancel only tells the controller which window was cancelled. Hiding the dialog is left to the
  // close call further down, which also clears the open window.
  d->cancelButton()->click();
  EXPECT_EQ(h.cancelledWindow, OperationWindow::TrimLine);
  EXPECT_TRUE(d->isVisible()) << "the controller closes the sheet";
  // Forgets the first cancellation, or the check after Escape would pass on the value that the
  // button left behind.
  h.cancelledWindow.reset();
  QTest::keyClick(d, Qt::Key_Escape);
  EXPECT_EQ(h.cancelledWindow, OperationWindow::TrimLine);
  h.dialogs.close(OperationWindow::TrimLine);
  EXPECT_FALSE(d->isVisible());
  EXPECT_EQ(h.dialogs.openWindow(), std::nullopt);
}

}  // namespace
}  // namespace quarlo
