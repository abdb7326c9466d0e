/*
 * Checks the column table and the trim, replace and reformat forms that hold one. A stored record
 * goes through fill into the controls, and readInto writes the controls over a record that may
 * already hold values. The tests therefore look as much at what must survive that trip as at what
 * must change. The file passed in supplies the table's rows; with a null file there are none, but
 * the stored column list still has to come back.
 */
#include "editor/ColumnOperationForms.h"

#include <gtest/gtest.h>

#include "support/RecordBuilders.h"

namespace quarlo {
namespace {

using K = RecordKey;
using testing::record;

// Column indexes start at 0 and the texts at c1, so a count of 2 gives index 0 with c1 and index 1
// with c2.
InputFileRecord fileWithColumns(std::size_t count) {
  InputFileRecord file;
  std::vector<ColumnEntry> columns;
  for (std::size_t i = 0; i < count; ++i) columns.push_back({i, "c" + std::to_string(i + 1)});
  file.expectedColumnsInLine = columns;
  return file;
}

TEST(ColumnTable, RowsShowNumberAndTextAndOnlyOneFileHasRows) {
  const InputFileRecord file = fileWithColumns(2);
  ColumnTable table;
  table.reload(&file);
  ASSERT_EQ(table.rows.size(), 2u);
  EXPECT_EQ(columnRowText(table.rows[1]), "2. c2");
  table.reload(nullptr);
  EXPECT_TRUE(table.rows.empty());
  // A file without a column list gives no rows, just like a null pointer.
  const InputFileRecord neverRun;
  table.reload(&neverRun);
  EXPECT_TRUE(table.rows.empty());
}

TEST(ColumnTable, SelectedRowsAreTheColumnList) {
  const InputFileRecord file = fileWithColumns(6);
  struct Case {
    const InputFileRecord* file;
    const char* stored;
    IndexSet rows;
    const char* readBack;
  };
  // Columns the table has no row for cannot be selected, but they are written back: editing
  // a record while several files are selected (no rows) must not empty its column list.
  const Case cases[] = {
      {&file, "1 - 3, 5", IndexSet{0, 1, 2, 4}, "1 - 3, 5"},
      {&file, "5, 1,2", IndexSet{0, 1, 4}, "1 - 2, 5"},
      {&file, "", IndexSet{}, ""},
      {&file, "6 - 99", IndexSet{5}, "6 - 99"},
      {&file, "7", IndexSet{}, "7"},
      {nullptr, "2, 4 - 5", IndexSet{}, "2, 4 - 5"},
  };
  for (const Case& c : cases) {
    ColumnTable table;
    table.reload(c.file);
    // With six columns, 6 - 99 selects row 5, and columns 7 to 99 are kept beside the selection so
    // that columnList() can write 6 - 99 again.
    table.selectColumnList(c.stored);
    EXPECT_EQ(table.selectedRows, c.rows) << c.stored;
    EXPECT_EQ(table.columnList(), c.readBack) << c.stored;
    // The selection counts columns without a row as well: 7 selects no row here, yet
    // hasSelection() is true.
    EXPECT_EQ(table.hasSelection(), *c.stored != '\0') << c.stored;
  }
}

TEST(TrimColumnForm, EditRoundTripAndDisabledControlsWithoutSelection) {
  const InputFileRecord file = fileWithColumns(5);
  const OperationRecord stored = record(301, {{K::IntArg1, 1 | 8}, {K::IntArg2, 1}, {K::IntArg3, 2},
                                              {K::Arg1, "1 - 3, 5"}, {K::Arg2, "xy"}, {K::Arg4, "keep"}});
  TrimColumnForm form;
  form.fill(stored, &file);
  EXPECT_TRUE(form.controlsEnabled());
  // readInto works on a copy of the stored record, as an edit does, so equality also proves that
  // keys such as Arg4 are not lost.
  OperationRecord out = stored;
  form.readInto(out);
  EXPECT_EQ(out, stored);

  form.prepareToAdd(&file);
  EXPECT_FALSE(form.controlsEnabled());
  EXPECT_EQ(form.text, "xy");  // adding keeps the last values of the controls
  OperationRecord added(301);
  form.readInto(added);
  // The fallback text tells a missing key from an empty one: with no column selected, Arg1 is
  // still written, as an empty string.
  EXPECT_EQ(added.textValue(K::Arg1, "absent"), "");
}

TEST(ReplaceColumnForm, EditRoundTripReplacesOnlyTheCaseBit) {
  const InputFileRecord file = fileWithColumns(3);
  const OperationRecord stored = record(302, {{K::IntArg1, 1 | 4}, {K::IntArg2, 1}, {K::Arg1, "2"},
                                              {K::Arg2, "a+"}, {K::Arg3, "b"}});
  ReplaceColumnForm form;
  form.fill(stored, &file);
  OperationRecord same = stored;
  form.readInto(same);
  EXPECT_EQ(same, stored);

  // IntArg1 starts as 1 | 4, which is 5. Clearing the case bit, 1, must leave 4, so the form may
  // not rebuild the number from its own controls.
  form.caseSensitive = false;
  // Row 1 is already selected from the stored 2; adding row 0 makes the list 1 - 2.
  form.columns.selectedRows.add(0);
  OperationRecord out = stored;
  form.readInto(out);
  EXPECT_EQ(out.intValue(K::IntArg1), 4);
  EXPECT_EQ(out.textValue(K::Arg1), "1 - 2");
}

TEST(ReformatColumnForm, StoresOnlyTheFormatsOfItsKind) {
  const InputFileRecord file = fileWithColumns(3);
  struct Case {
    const char* id;
    std::int64_t kind;
    OperationRecord expected;  // read into a record that held IntArg3 9 and IntArg4 9
  };
  const Case cases[] = {
      {"date", 1, record(303, {{K::IntArg3, 2}, {K::IntArg4, 9}})},
      {"time", 2, record(303, {{K::IntArg3, 6}, {K::IntArg4, 9}})},
      {"date-time", 3, record(303, {{K::IntArg3, 4}, {K::IntArg4, 5}})},
      {"integer", 4, record(303, {{K::IntArg3, 9}, {K::IntArg4, 9}})},
      {"number", 5, record(303, {{K::IntArg3, 9}, {K::IntArg4, 9}})},
  };
  for (const Case& c : cases) {
    ReformatColumnForm form;
    // Four different values, so a format taken from the wrong pop-up shows up in the result.
    form.dateTag = 2;
    form.timeTag = 6;
    form.dateTimeDateTag = 4;
    form.dateTimeTimeTag = 5;
    form.reformatAsChanged(c.kind);
    form.digitsToTheRight = "2";
    // The 9s mark the keys a kind must not touch: a date overwrites IntArg3 and leaves IntArg4,
    // while integer and number leave both.
    OperationRecord out = record(303, {{K::IntArg3, 9}, {K::IntArg4, 9}});
    form.readInto(out);
    EXPECT_EQ(out.intValue(K::IntArg3), c.expected.intValue(K::IntArg3)) << c.id;
    EXPECT_EQ(out.intValue(K::IntArg4), c.expected.intValue(K::IntArg4)) << c.id;
    EXPECT_EQ(out.intValue(K::IntArg2), c.kind) << c.id;
    EXPECT_EQ(*out.get(K::Arg5), RecordValue(std::int64_t{2})) << c.id;  // always, as a number
  }
  // The loop cannot tell a key left alone from one that was never there. Starting from an empty
  // record shows that kind 4 does not create the two format keys.
  ReformatColumnForm fresh;
  fresh.reformatAsChanged(4);
  OperationRecord added(303);
  fresh.readInto(added);
  EXPECT_FALSE(added.has(K::IntArg3));
  EXPECT_FALSE(added.has(K::IntArg4));
}

TEST(ReformatColumnForm, VisibleControlsFollowTheKind) {
  using V = ReformatColumnVisibility;
  struct Case {
    std::int64_t kind;
    V visible;
  };
  const Case cases[] = {
      {1, V{true, true, false, false, false}},  {2, V{true, false, true, false, false}},
      {3, V{true, false, false, true, false}},  {4, V{false, false, false, false, false}},
      {5, V{true, false, false, false, true}},
  };
  for (const Case& c : cases) {
    ReformatColumnForm form;
    form.reformatAsChanged(c.kind);
    EXPECT_EQ(form.visible, c.visible) << c.kind;
    form.reformatAsChanged(9);  // no such kind: nothing changes
    EXPECT_EQ(form.visible, c.visible) << c.kind;
    EXPECT_EQ(form.reformatAsTag, c.kind);
  }
  // fill must set the visible controls too, without a separate call to reformatAsChanged.
  ReformatColumnForm filled;
  filled.fill(record(303, {{K::IntArg2, 5}}), nullptr);
  EXPECT_EQ(filled.visible, (V{true, false, false, false, true}));
}

TEST(ReformatColumnForm, FillSetsThePopUpsOfItsKindOnly) {
  const InputFileRecord file = fileWithColumns(3);
  ReformatColumnForm form;
  form.dateTag = 3;
  // Kind 3 sends IntArg3 to the date part and IntArg4 to the time part. Arg5 is text here although
  // readInto stores a number, so fill has to accept text as well.
  form.fill(record(303, {{K::IntArg1, 1}, {K::IntArg2, 3}, {K::IntArg3, 4}, {K::IntArg4, 7},
                         {K::Arg5, "3"}, {K::Arg2, "n/a"}, {K::Arg1, "2"}}),
            &file);
  EXPECT_EQ(form.dateTimeDateTag, 4);
  EXPECT_EQ(form.dateTimeTimeTag, 7);
  EXPECT_EQ(form.dateTag, 3);  // the date kind's pop-up keeps its item
  EXPECT_TRUE(form.useInvalidString);
  EXPECT_EQ(form.digitsToTheRight, "3");
  EXPECT_EQ(form.invalidString, "n/a");
  EXPECT_EQ(form.columns.selectedRows, IndexSet{1});

  // Filling the same form again must not leave values from the previous record: dateTag goes from
  // 3 to 1, the digits from 3 to 0, and the selected column is gone.
  form.fill(record(303), &file);  // absent keys: a date of format 1
  EXPECT_EQ(form.reformatAsTag, 1);
  EXPECT_EQ(form.dateTag, 1);
  EXPECT_EQ(form.digitsToTheRight, "0");
  EXPECT_FALSE(form.controlsEnabled());
}

}  // namespace
}  // namespace quarlo
