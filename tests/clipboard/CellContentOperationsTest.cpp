// Trim (311), Replace (312) and Fill (314) of the cells a record's cell string names.
#include <gtest/gtest.h>

#include "support/GridText.h"
#include "support/RecordBuilders.h"
#include "clipboard/GridOperations.h"
#include "model/OperationCode.h"

namespace quarlo {
namespace {

using testing::grid;
using testing::gridText;
using testing::record;
using K = RecordKey;

// Goes into IntArg1 of the trim and replace records; with the default 0 case is ignored, so
// trimming "X" from "xab" gives "ab", while with this flag the cell stays "xab".
constexpr std::int64_t kCaseSensitive = 1;

// In the grid texts a comma parts cells and a slash parts rows; a grid whose only cell is empty
// reads ''.
struct CellCase {
  const char* name;
  OperationRecord operation;
  const char* before;
  const char* after;
};

// Each case gets its own grid and selection, so no case sees another's changes. The operation
// edits `rows` through the context, which is why `rows` is compared afterwards.
void expectCases(std::initializer_list<CellCase> cases) {
  for (const CellCase& c : cases) {
    Grid rows = grid(c.before);
    TwoDimensionalMutableIndexSet selection;
    GridOperationContext context{rows, selection, {}};
    // An invalid pattern or an unknown kind must also return true, with the grid unchanged and no
    // error. A false ends the whole table here, so the cases after it don't run.
    ASSERT_TRUE(applyGridOperation(c.operation, context)) << c.name;
    EXPECT_EQ(gridText(rows), c.after) << c.name;
    EXPECT_EQ(context.error, "") << c.name;
  }
}

// `what` is 0 for a string, 1 for a set of characters, 2 for white space, 3 for a pattern; `from`
// is 0 for both sides, 1 for the start, 2 for the end. A string goes once per end ("xaxx" gives
// "ax"), and a pattern ignores `from`.
OperationRecord trim(std::int64_t what, std::int64_t from, const char* text, std::int64_t flags = 0,
                     const char* cells = "Cells: (1, 1)") {
  return record(op::TrimCells,
                {{K::Arg1, cells}, {K::IntArg1, flags}, {K::IntArg2, what}, {K::IntArg3, from}, {K::Arg2, text}});
}

// Kind 0 takes both texts literally, so "$1\" is inserted as it stands; kind 1 is a pattern whose
// template may name groups.
OperationRecord replace(std::int64_t kind, const char* what, const char* with, std::int64_t flags = 0) {
  return record(op::ReplaceCells,
                {{K::Arg1, "Cells: (1, 1)"}, {K::IntArg1, flags}, {K::IntArg2, kind}, {K::Arg2, what}, {K::Arg3, with}});
}

// The cell string goes into Arg2 here, not Arg1 as for trim and replace. Type 0 writes the text,
// type 1 a sequence given as "start,step".
OperationRecord fill(std::int64_t type, const char* text, const char* cells) {
  return record(op::FillCells, {{K::IntArg1, type}, {K::Arg1, text}, {K::Arg2, cells}});
}

TEST(CellContentOperations, Trim) {
  expectCases({
      {"white space, both sides", trim(2, 0, ""), "  ab  ", "ab"},
      {"white space, start", trim(2, 1, ""), "  ab  ", "ab  "},
      {"white space, end", trim(2, 2, ""), "  ab  ", "  ab"},
      {"no-break space and tab are white space", trim(2, 0, ""), "\u00a0ab\t", "ab"},
      {"a line feed is not", trim(2, 0, ""), "\nab ", "\nab"},
      {"all white space", trim(2, 0, ""), "   ", "''"},
      {"string, one occurrence each end", trim(0, 0, "x"), "xaxx", "ax"},
      {"string ignoring case", trim(0, 1, "X"), "xab", "ab"},
      {"string respecting case", trim(0, 1, "X", kCaseSensitive), "xab", "xab"},
      {"empty string", trim(0, 0, ""), "ab", "ab"},
      {"characters ignoring case", trim(1, 0, "x"), "XxaX", "a"},
      {"characters respecting case", trim(1, 0, "x", kCaseSensitive), "XxaX", "XxaX"},
      {"characters outside the BMP", trim(1, 0, "\U0001F600"), "\U0001F600a\U0001F600", "a"},
      {"pattern, whatever the side", trim(3, 2, "\\d"), "a1b22", "ab"},
      {"pattern ignoring case", trim(3, 0, "b"), "aBc", "ac"},
      {"invalid pattern", trim(3, 0, "("), "a(b", "a(b"},
      {"unknown kind", trim(4, 0, "a"), "aba", "aba"},
      {"unknown side", trim(0, 3, "a"), "aba", "aba"},
  });
}

TEST(CellContentOperations, Replace) {
  // A template naming a group the pattern lacks leaves the cell as it was, not emptied.
  expectCases({
      {"text ignoring case", replace(0, "a", "b"), "Aa", "bb"},
      {"text respecting case", replace(0, "a", "b", kCaseSensitive), "Aa", "Ab"},
      {"text, every occurrence", replace(0, "ab", "-", kCaseSensitive), "abcabab", "-c--"},
      {"text ignoring case keeps the replacement literal", replace(0, "a", "$1\\"), "A", "$1\\"},
      {"empty text", replace(0, "", "x"), "ab", "ab"},
      {"pattern with a template", replace(1, "(\\d)", "<$1>"), "a1b2", "a<1>b<2>"},
      {"pattern respecting case", replace(1, "a", "x", kCaseSensitive), "Aa", "Ax"},
      {"invalid pattern", replace(1, "[", "x"), "a[", "a["},
      {"template naming a missing group", replace(1, "a", "$3"), "a", "a"},
      {"unknown kind", replace(2, "a", "x"), "a", "a"},
  });
}

TEST(CellContentOperations, Fill) {
  // Cells are (row, column) from 1, and the sequence advances per cell filled: "10,5" gives 10,
  // 15, 20. Start defaults to 0 and step to 1. Cells outside the grid are skipped and short rows
  // aren't padded.
  expectCases({
      {"sequence with a step, in walking order", fill(1, "10,5", "Cells: (1, 1)+(1, 3)+(2, 2)"), "a,b,c/d,e,f",
       "10,b,15/d,20,f"},
      {"sequence without a step", fill(1, "7", "Columns: 1"), "a/b/c", "7/8/9"},
      {"empty sequence", fill(1, "", "Lines: 1"), "a,b,c", "0,1,2"},
      {"negative step", fill(1, "1,-2", "Lines: 1"), "a,b,c", "1,-1,-3"},
      {"text", fill(0, "z", "Lines: 2"), "a,b/c,d", "a,b/z,z"},
      {"empty text", fill(0, "", "Cells: (1, 2)"), "a,b", "a,"},
      {"cells beyond the row", fill(0, "z", "Cells: (1, 9)+(3, 1)"), "a,b,c", "a,b,c"},
      {"no padding for an infinite row", fill(0, "z", "Lines: 2"), "a,b,c/d", "a,b,c/z"},
      {"unknown type", fill(2, "z", "Lines: 1"), "a", "a"},
      {"no cell string", fill(0, "z", ""), "a", "a"},
  });
}

}  // namespace
}  // namespace quarlo
