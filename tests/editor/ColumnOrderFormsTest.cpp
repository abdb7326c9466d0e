/*
 * Checks two forms that turn a file's columns into an ordered list, stored as column numbers
 * counted from 1. The rearrange form holds a flat list separated by commas; the join form holds
 * groups, with a plus sign between the columns of one group. Both start from a file's columns or
 * from a stored record and are read back through readInto. In the join form the buttons act on the
 * selected rows, then set the new selection and their own enabled state.
 */
#include "editor/ColumnOrderForms.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "support/RecordBuilders.h"
#include "editor/ColumnTable.h"

namespace quarlo {
namespace {

using K = RecordKey;
using testing::record;

InputFileRecord fileWithColumns(std::size_t count) {
  InputFileRecord file;
  std::vector<ColumnEntry> columns;
  // Texts are single letters from a, so the count should stay within 26.
  for (std::size_t i = 0; i < count; ++i) columns.push_back({i, std::string(1, static_cast<char>('a' + i))});
  file.expectedColumnsInLine = columns;
  return file;
}

std::vector<std::uint64_t> numbersOf(const std::vector<ColumnEntry>& entries) {
  std::vector<std::uint64_t> out;
  for (const ColumnEntry& e : entries) out.push_back(e.columnIndex + 1);
  return out;
}

// Reads the groups through readInto, so the tests compare the stored text and not the form's inner
// layout.
std::string storedGroups(const JoinColumnsForm& form) {
  OperationRecord out(353);
  form.readInto(out);
  return out.textValue(K::Arg1);
}

TEST(RearrangeColumnsForm, StoresTheListOrderAndDropsUnknownColumns) {
  const InputFileRecord file = fileWithColumns(3);
  RearrangeColumnsForm form;
  form.prepareToAdd(&file);
  EXPECT_EQ(numbersOf(form.columns), (std::vector<std::uint64_t>{1, 2, 3}));
  // Rotating 1, 2, 3 by two places gives 3, 1, 2.
  std::rotate(form.columns.begin(), form.columns.begin() + 2, form.columns.end());  // drag 3 to the top
  OperationRecord out(352);
  form.readInto(out);
  EXPECT_EQ(out.textValue(K::Arg1), "3, 1, 2");

  // With three columns, 9 is out of range, x is no number and 0 is below the first column, so 3
  // and 1 remain. Column 2 is not listed and is not added back.
  ASSERT_TRUE(form.fill(record(352, {{K::Arg1, "3, 9, 1, x, 0"}}), &file));
  EXPECT_EQ(numbersOf(form.columns), (std::vector<std::uint64_t>{3, 1}));

  EXPECT_FALSE(form.fill(record(352, {{K::Arg1, "2"}}), nullptr));  // several files: no window
  form.prepareToAdd(nullptr);
  // Neither call with a null file may disturb the list from the last successful fill.
  EXPECT_EQ(numbersOf(form.columns), (std::vector<std::uint64_t>{3, 1}));
}

TEST(JoinColumnsForm, JoinMergesSelectedGroupsAtTheFirstSelectedRow) {
  const InputFileRecord file = fileWithColumns(4);
  JoinColumnsForm form;
  form.prepareToAdd(&file);
  EXPECT_EQ(storedGroups(form), "1, 2, 3, 4");

  form.selectedRows = IndexSet{1};
  // Setting selectedRows does not refresh the buttons, so the update has to be called after it.
  // One row holding one column can be neither joined nor split.
  form.updateJoinColumnsOperationWindow();
  EXPECT_FALSE(form.joinEnabled);
  EXPECT_FALSE(form.unjoinEnabled);

  form.selectedRows = IndexSet{1, 3};
  form.updateJoinColumnsOperationWindow();
  EXPECT_TRUE(form.joinEnabled);
  // Rows 1 and 3 merge into row 1, the group from row 3 disappears, and the click itself refreshes
  // selection and buttons.
  form.joinButtonClicked();
  EXPECT_EQ(storedGroups(form), "1, 2 + 4, 3");
  EXPECT_EQ(columnGroupRowText(form.groups[1]), "2. b, 4. d");
  EXPECT_EQ(form.selectedRows, IndexSet{1});
  EXPECT_FALSE(form.joinEnabled);
  EXPECT_TRUE(form.unjoinEnabled);

  form.selectedRows = IndexSet{1, 0};  // a group joined again keeps its entries' order
  form.joinButtonClicked();
  EXPECT_EQ(storedGroups(form), "1 + 2 + 4, 3");
}

TEST(JoinColumnsForm, UnjoinSplitsSelectedGroupsInPlaceInColumnOrder) {
  const InputFileRecord file = fileWithColumns(5);
  JoinColumnsForm form;
  form.fill(record(353, {{K::Arg1, "4 + 2, 1, 5 + 3"}, {K::Arg2, "-"}}), &file);
  form.selectedRows = IndexSet{0, 1};
  form.unjoinButtonClicked();
  // Row 0, stored as 4 + 2, splits into 2 and 4; the single 1 stays as it is. The group 5 + 3 was
  // not selected, so it keeps its own order.
  EXPECT_EQ(storedGroups(form), "2, 4, 1, 5 + 3");
  // Two selected rows have become three, and the selection grows to cover all the pieces.
  EXPECT_EQ(form.selectedRows, (IndexSet{0, 1, 2}));
  EXPECT_TRUE(form.joinEnabled);
  EXPECT_FALSE(form.unjoinEnabled);
}

TEST(JoinColumnsForm, FillReadsGroupsOverTheFilesColumns) {
  const InputFileRecord file = fileWithColumns(3);
  struct Case {
    const char* stored;
    const char* readBack;
  };
  const Case cases[] = {
      {"1 + 2, 3", "1 + 2, 3"},
      {"3,1", "3, 1"},
      {"1 + 9, 7, 2", "1, 2"},   // invalid numbers leave a group, invalid singles go
      {"8 + 9, 1", ", 1"},       // a group with no valid number stays, empty
      {"", ""},
  };
  for (const Case& c : cases) {
    JoinColumnsForm form;
    form.fill(record(353, {{K::Arg1, c.stored}, {K::Arg2, ";"}}), &file);
    EXPECT_EQ(storedGroups(form), c.readBack) << c.stored;
    EXPECT_EQ(form.separator, ";");
  }
  JoinColumnsForm noColumns;
  noColumns.fill(record(353, {{K::Arg1, "1 + 2"}}), nullptr);
  EXPECT_TRUE(noColumns.groups.empty());
}

TEST(JoinColumnsForm, NewWindowStartsInTheRearrangedOrder) {
  InputFileRecord file = fileWithColumns(3);
  // Of the two rearrange records, the first sets the order. Column 3 is not in its list, so it
  // gets no group.
  file.operations = {record(101), record(352, {{K::Arg1, "2, 1"}}), record(352, {{K::Arg1, "3"}}), record(901)};
  JoinColumnsForm form;
  form.prepareToAdd(&file);
  EXPECT_EQ(storedGroups(form), "2, 1");

  form.prepareToAdd(nullptr);  // several files selected: groups stay
  EXPECT_EQ(storedGroups(form), "2, 1");
}

TEST(StringListFromColumnDictionaryArray, WritesOneBasedNumbers) {
  EXPECT_EQ(stringListFromColumnDictionaryArray({}), "");
  // Numbers come from each entry's index and follow the array's order; the texts, even an empty
  // one, play no part.
  EXPECT_EQ(stringListFromColumnDictionaryArray({{2, "x"}, {0, "y"}, {1, ""}}), "3, 1, 2");
}

}  // namespace
}  // namespace quarlo
