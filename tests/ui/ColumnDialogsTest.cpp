// The column windows through their real widgets: choosing columns in the column list, the
// controls it enables, the reformat kinds, the rearrange list's drops and joining groups.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>

#include "DialogTestSupport.h"
#include "model/OperationCode.h"
#include "ui/ColumnOperationDialogs.h"
#include "ui/ColumnOrderDialogs.h"
#include "ui/DialogWidgets.h"
#include "ui/RowMoves.h"

namespace quarlo {
namespace {

using namespace quarlo::testing;
using K = RecordKey;

// Opens column dialogs through the harness, changes their widgets, presses Done and compares the
// record read back; the row move and drag data helpers are tested directly. List rows count from 0
// while records and labels count columns from 1, so row 2 is column 3. This helper replaces the
// selection rather than adding to it, and each row must exist in the list.
void selectRows(QListWidget* list, std::initializer_list<int> rows) {
  list->clearSelection();
  for (int row : rows) list->item(row)->setSelected(true);
}

TEST(ColumnDialogs, ChosenRowsAreTheColumnListAndEnableTheControls) {
  const InputFileRecord file = fileWithColumns({"id", "name", "price", "qty", "date"});
  DialogHarness h;
  auto* trim = h.add<TrimColumnDialog>(op::TrimColumn, &file);
  ASSERT_EQ(trim->columnsTableView->count(), 5);
  EXPECT_EQ(trim->columnsTableView->item(2)->text(), "3. price");
  EXPECT_FALSE(trim->controlsBox->isEnabled()) << "nothing chosen yet";
  selectRows(trim->columnsTableView, {0, 1, 2, 4});
  EXPECT_TRUE(trim->controlsBox->isEnabled());
  trim->trimWhatPopUp->setCurrentIndex(trim->trimWhatPopUp->findData(2));
  const OperationRecord added = h.doneAdding(trim, op::TrimColumn);
  // Rows 0, 1, 2 and 4 are columns 1, 2, 3 and 5; neighbours are written as a range, giving "1 -
  // 3, 5".
  EXPECT_EQ(added.textValue(K::Arg1), "1 - 3, 5");
  EXPECT_EQ(added.intValue(K::IntArg2), 2);

  // Opening the record just made checks the way back: the range must be expanded to the same four
  // rows, leaving row 3 unselected.
  auto* again = h.edit<TrimColumnDialog>(added, &file);
  EXPECT_EQ(again->columnsTableView->selectedItems().size(), 4);
  EXPECT_TRUE(again->columnsTableView->item(4)->isSelected());
  EXPECT_FALSE(again->columnsTableView->item(3)->isSelected());
  EXPECT_TRUE(again->controlsBox->isEnabled());
  again->columnsTableView->clearSelection();
  EXPECT_FALSE(again->controlsBox->isEnabled());
  // The fallback "x" tells an Arg1 stored as empty text from one that is missing.
  EXPECT_EQ(h.doneEditing(again).textValue(K::Arg1, "x"), "") << "Done is not refused without columns";
}

TEST(ColumnDialogs, ReplaceColumnRoundTripsThroughItsWidgets) {
  const InputFileRecord file = fileWithColumns({"a", "b", "c"});
  const OperationRecord r = record(op::ReplaceColumn, {{K::IntArg1, 1}, {K::IntArg2, 1}, {K::Arg1, "2"},
                                                       {K::Arg2, "^x"}, {K::Arg3, "y"}});
  DialogHarness h;
  auto* d = h.edit<ReplaceColumnDialog>(r, &file);
  EXPECT_TRUE(d->caseSensitiveButton->isChecked());
  EXPECT_EQ(d->whatTextField->text(), "^x");
  // Nothing was changed in the dialog, so the whole record must come back equal; a field the
  // widgets lose or alter shows up here.
  EXPECT_EQ(h.doneEditing(d), r);
}

TEST(ColumnDialogs, ReformatShowsTheControlsOfTheChosenKind) {
  const InputFileRecord file = fileWithColumns({"when", "amount"});
  DialogHarness h;
  auto* d = h.edit<ReformatColumnDialog>(
      record(op::ReformatColumn, {{K::IntArg2, 3}, {K::IntArg3, 4}, {K::IntArg4, 6}, {K::Arg1, "1"}}), &file);
  ASSERT_EQ(d->datePopUp->count(), 5);
  ASSERT_EQ(d->timePopUp->count(), 7);
  ASSERT_EQ(d->formatDateTimeDatePopUp->count(), 4);
  // The pop-ups are checked by the value stored with the item, not by its position: value 4 is the
  // entry at index 3 of the date formats.
  EXPECT_EQ(d->formatDateTimeDatePopUp->currentData().toLongLong(), 4);
  EXPECT_EQ(d->formatDateTimeTimePopUp->currentData().toLongLong(), 6);
  EXPECT_EQ(d->formatDateTimeDatePopUp->currentText().toStdString(),
            DialogHarness::formats().dateTimeDate[3].title);

  // One row per reformat kind: the kind's stored value, then whether each control is shown for it.
  struct Shown {
    std::int64_t kind;
    bool label, date, time, dateTime, number;
  };
  for (const Shown s : {Shown{1, true, true, false, false, false}, Shown{2, true, false, true, false, false},
                        Shown{3, true, false, false, true, false}, Shown{4, false, false, false, false, false},
                        Shown{5, true, false, false, false, true}}) {
    // std::int64_t may be a different C++ type from qlonglong, so the value is converted
    // explicitly before it goes into a QVariant.
    d->reformatAsPopUp->setCurrentIndex(d->reformatAsPopUp->findData(QVariant::fromValue<qlonglong>(s.kind)));
    // isHidden reports the widget's own state; isVisible would also be false whenever a parent is
    // not shown.
    EXPECT_EQ(!d->withFormatLabel->isHidden(), s.label) << s.kind;
    EXPECT_EQ(!d->datePopUp->isHidden(), s.date) << s.kind;
    EXPECT_EQ(!d->timePopUp->isHidden(), s.time) << s.kind;
    EXPECT_EQ(!d->formatDateTimeView->isHidden(), s.dateTime) << s.kind;
    EXPECT_EQ(!d->numberView->isHidden(), s.number) << s.kind;
  }
  // The loop ended on kind 5, so kind 4 is chosen again before Done. The harness reads the forms
  // into the record that was opened, which is how its IntArg3 of 4 can survive.
  d->reformatAsPopUp->setCurrentIndex(d->reformatAsPopUp->findData(4));
  const OperationRecord integer = h.doneEditing(d);
  EXPECT_EQ(integer.intValue(K::IntArg2), 4);
  EXPECT_EQ(integer.intValue(K::IntArg3), 4) << "an integer writes no format, the old one stays";

  auto* number = h.add<ReformatColumnDialog>(op::ReformatColumn, &file);
  number->reformatAsPopUp->setCurrentIndex(number->reformatAsPopUp->findData(5));
  selectRows(number->columnsTableView, {1});
  number->digitsToTheRightField->setText("2");
  number->useInvalidStringButton->click();
  number->invalidStringField->setText("bad");
  const OperationRecord added = h.doneAdding(number, op::ReformatColumn);
  // A new record has no earlier format to keep, so for a number both format fields must be absent,
  // not merely zero.
  EXPECT_FALSE(added.has(K::IntArg3));
  EXPECT_FALSE(added.has(K::IntArg4));
  EXPECT_EQ(added.intValue(K::Arg5), 2);
  EXPECT_EQ(added.textValue(K::Arg2), "bad");
  EXPECT_EQ(added.intValue(K::IntArg1), 1);
  EXPECT_EQ(added.textValue(K::Arg1), "2");
}

TEST(ColumnDialogs, RearrangeListTakesDropsOfItsOwnRowsOnly) {
  const InputFileRecord file = fileWithColumns({"a", "b", "c"});
  DialogHarness h;
  auto* d = h.add<RearrangeColumnsDialog>(op::RearrangeColumns, &file);
  RearrangeColumnsModel* model = d->model;
  ASSERT_EQ(model->rowCount(), 3);
  EXPECT_EQ(model->mimeTypes(), QStringList{"RearrangeColumnsDataType"});
  // mimeData hands the caller a new object, so the test has to own it.
  std::unique_ptr<QMimeData> drag(model->mimeData({model->index(2)}));
  EXPECT_EQ(drag->formats(), QStringList{"RearrangeColumnsDataType"});
  // Dropping row 2 before row 0 turns a, b, c into c, a, b. The label keeps the column's original
  // number, so the first row reads "3. c".
  EXPECT_TRUE(model->dropMimeData(drag.get(), Qt::CopyAction, 0, 0, {}));
  EXPECT_EQ(model->data(model->index(0), Qt::DisplayRole).toString(), "3. c");

  QMimeData foreign;
  // The payload "[0]" is a well-formed row list, so the drop is refused for its type and not for
  // its content.
  foreign.setData(kOperationsDataType, "[0]");
  EXPECT_FALSE(model->dropMimeData(&foreign, Qt::CopyAction, 3, 0, {}));
  // The order still reflects only the first drop, so the refused one left the list alone.
  EXPECT_EQ(h.doneAdding(d, op::RearrangeColumns).textValue(K::Arg1), "3, 1, 2");

  // The file has three columns, so 9 is left out of the list. Column 2, which the record does not
  // name, is not added back: the two rows are 3 and 1.
  auto* edited = h.edit<RearrangeColumnsDialog>(record(op::RearrangeColumns, {{K::Arg1, "3, 9, 1"}}), &file);
  ASSERT_EQ(edited->model->rowCount(), 2);
  EXPECT_EQ(edited->model->data(edited->model->index(1), Qt::DisplayRole).toString(), "1. a");
}

TEST(ColumnDialogs, JoinMergesTheChosenGroups) {
  const InputFileRecord file = fileWithColumns({"a", "b", "c", "d"});
  DialogHarness h;
  auto* d = h.add<JoinColumnsDialog>(op::JoinColumns, &file);
  ASSERT_EQ(d->columnsTableView->count(), 4);
  // One group has nothing to be joined with, so Join needs at least two chosen rows.
  selectRows(d->columnsTableView, {1});
  EXPECT_FALSE(d->joinButton->isEnabled());
  selectRows(d->columnsTableView, {1, 3});
  EXPECT_TRUE(d->joinButton->isEnabled());
  EXPECT_FALSE(d->unjoinButton->isEnabled());
  d->joinButton->click();
  ASSERT_EQ(d->columnsTableView->count(), 3);
  // The joined group takes the place of its first member, row 1, and the list shrinks from four
  // rows to three. It stays selected, which makes Unjoin available right away.
  EXPECT_EQ(d->columnsTableView->item(1)->text(), "2. b, 4. d");
  EXPECT_TRUE(d->columnsTableView->item(1)->isSelected());
  EXPECT_TRUE(d->unjoinButton->isEnabled());
  d->separatorTextField->setText("-");
  const OperationRecord joined = h.doneAdding(d, op::JoinColumns);
  // A comma separates groups and a plus sign joins the columns inside one, so 2 and 4 form the
  // second of three groups.
  EXPECT_EQ(joined.textValue(K::Arg1), "1, 2 + 4, 3");
  EXPECT_EQ(joined.textValue(K::Arg2), "-");

  auto* edited = h.edit<JoinColumnsDialog>(joined, &file);
  selectRows(edited->columnsTableView, {1});
  // Unjoining splits the group into its two columns, giving four rows again, and leaves the
  // separator as it was.
  edited->unjoinButton->click();
  EXPECT_EQ(edited->columnsTableView->count(), 4);
  EXPECT_EQ(edited->separatorTextField->text(), "-");
}

TEST(RowMoves, DraggedRowsLandBeforeTheDropRowInTheirOrder) {
  // The drop row refers to the list before the move; landed holds the rows' positions after it.
  struct Case {
    std::vector<std::string> list;
    IndexSet dragged;
    std::size_t dropRow;
    std::vector<std::string> expected;
    IndexSet landed;
  };
  // In the first case A is dropped before D at row 3; taking A out shifts D to 2, so A lands at 2.
  // In the fourth, A and C are dropped at the end and land at 1 and 2. A drop row past the end,
  // 99, means the end, and a dragged row that does not exist, 7, moves nothing.
  const std::vector<Case> cases = {
      {{"A", "B", "C", "D"}, {0}, 3, {"B", "C", "A", "D"}, {2}},
      {{"A", "B", "C", "D"}, {2, 3}, 0, {"C", "D", "A", "B"}, {0, 1}},
      {{"I", "X", "Y", "Z", "F"}, {3}, 1, {"I", "Z", "X", "Y", "F"}, {1}},
      {{"A", "B", "C"}, {0, 2}, 3, {"B", "A", "C"}, {1, 2}},
      {{"A", "B", "C"}, {1}, 1, {"A", "B", "C"}, {1}},
      {{"A", "B", "C"}, {0}, 99, {"B", "C", "A"}, {2}},
      {{"A", "B"}, {7}, 0, {"A", "B"}, {}},
      {{"A", "B"}, {}, 1, {"A", "B"}, {}},
  };
  for (const Case& c : cases) {
    // moveRows changes the list in place, so each case works on a copy and the list is compared
    // only after the call.
    std::vector<std::string> list = c.list;
    EXPECT_EQ(moveRows(list, c.dragged, c.dropRow), c.landed);
    EXPECT_EQ(list, c.expected);
  }
}

TEST(RowMoves, DragDataCarriesRowIndexesUnderItsOwnType) {
  std::unique_ptr<QMimeData> data(rowDragData(kInputFilesDataType, {0, 2, 5}));
  EXPECT_EQ(draggedRows(data.get(), kInputFilesDataType), (IndexSet{0, 2, 5}));
  EXPECT_EQ(draggedRows(data.get(), kOperationsDataType), std::nullopt);
  EXPECT_EQ(draggedRows(nullptr, kOperationsDataType), std::nullopt);
  // Empty data, broken JSON, a negative row, a row given as text and an object instead of an array
  // must each yield no value at all, rather than an empty set of rows.
  for (const char* bad : {"", "{", "[-1]", "[\"0\"]", "{\"a\":1}"}) {
    QMimeData garbage;
    garbage.setData(kInputFilesDataType, bad);
    EXPECT_EQ(draggedRows(&garbage, kInputFilesDataType), std::nullopt) << bad;
  }
}

}  // namespace
}  // namespace quarlo
