// The 2-D selection: its cell string in both directions, the rules about empty cell entries,
// and a long scripted run against a naive reference made of std::sets.
#include "clipboard/TwoDimensionalMutableIndexSet.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <utility>

namespace quarlo {
namespace {

TEST(TwoDimensionalIndexSetCellString, Writes) {
  TwoDimensionalMutableIndexSet set;
  // A fresh set writes the empty string and is empty. The two do not always go together, as the
  // emptied cell entry further down shows.
  EXPECT_EQ(set.stringPlus1FromAllIndexes(), "");
  EXPECT_TRUE(set.isEmpty());

  // Indexes go in from 0 and come out from 1, and the second argument is a length: start 0 with
  // length 3 covers rows 0, 1 and 2, written as 1 - 3. In the same way column 1 becomes 2 and cell
  // (0, 4) becomes (1, 5).
  set.addInfiniteRowIndexesInRange(0, 3);
  set.addInfiniteColumnIndex(1);
  set.addRowIndex(0, 4);
  EXPECT_EQ(set.stringPlus1FromAllIndexes(), "Lines: 1 - 3; Columns: 2; Cells: (1, 5)");

  TwoDimensionalMutableIndexSet lines;
  // Rows added one at a time must merge into runs: 0, 1 and 2 become 1 - 3, while 4 has a gap
  // before it and stands alone as 5.
  for (std::uint64_t row : {0, 1, 2, 4}) lines.addInfiniteRowIndex(row);
  lines.addInfiniteColumnIndex(7);
  EXPECT_EQ(lines.stringPlus1FromAllIndexes(), "Lines: 1 - 3, 5; Columns: 8");

  TwoDimensionalMutableIndexSet cells;
  // Added out of order on purpose: the string lists cells by row and then by column, whatever the
  // order of the calls.
  cells.addRowIndex(0, 2);
  cells.addRowIndex(0, 1);
  cells.addRowIndex(3, 0);
  EXPECT_EQ(cells.stringPlus1FromAllIndexes(), "Cells: (1, 2)+(1, 3)+(4, 1)");
}

TEST(TwoDimensionalIndexSetCellString, Reads) {
  struct Case {
    const char* text;
    const char* reads;  // what the set read from `text` writes
  };
  // A range needs an end above its start, so 4 - 2 and 3 - 3 both read as nothing. A part with an
  // unknown label, such as Rows, is dropped without harming the parts after it.
  const Case cases[] = {
      {"", ""},
      {"Lines: 2 - 4", "Lines: 2 - 4"},
      {"Lines: 4 - 2", ""},
      {"Lines: 3 - 3", ""},
      {"Lines: 1 - 3, 5; Columns: 8", "Lines: 1 - 3, 5; Columns: 8"},
      {"Cells: (1, 2)+(1, 3)", "Cells: (1, 2)+(1, 3)"},
      {"Cells: (1,2)", "Cells: (1, 2)"},
      {"Rows: 1; Columns: 2", "Columns: 2"},
      // Items that are not two pieces in parentheses are skipped, the others kept.
      {"Cells: (1, 2, 3)+1, 2+(2, 2)+(x, 1)", "Cells: (2, 2)"},
      // No index below 0 can come in: zero, negative and digit-less numbers add nothing.
      {"Lines: 0, -3, x, 0 - 4, 2; Columns: -1 - 3; Cells: (0, 1)+(1, 0)+(-2, 5)", "Lines: 2"},
      // Huge numbers neither crash nor allocate per index.
      {"Lines: 1 - 99999999999999999999; Cells: (99999999999999999999, 1)",
       "Lines: 1 - 4611686018427387904; Cells: (9223372036854775807, 1)"},
  };
  for (const Case& c : cases) {
    // Writing the parsed set again checks parser and writer together, so a case passes when the
    // text comes back in its normal form, not necessarily as it was typed.
    EXPECT_EQ(TwoDimensionalMutableIndexSet(c.text).stringPlus1FromAllIndexes(), c.reads) << c.text;
  }
}

TEST(TwoDimensionalIndexSet, InfiniteRowsAndColumnsContainCellsBeyondAnyRow) {
  TwoDimensionalMutableIndexSet set;
  set.addInfiniteRowIndex(2);
  set.addInfiniteColumnIndex(5);
  EXPECT_TRUE(set.containsRowIndex(2, 1000000));
  EXPECT_TRUE(set.containsRowIndex(1000000, 5));
  EXPECT_FALSE(set.containsRowIndex(1, 4));
  // Adding and removing the same cell must leave the infinite row untouched, since the two are
  // held apart.
  set.addRowIndex(2, 1);
  set.removeRowIndex(2, 1);
  EXPECT_TRUE(set.containsRowIndex(2, 1)) << "a removed single cell stays covered by its infinite row";
}

TEST(TwoDimensionalIndexSet, AnEmptiedCellEntryStillCountsForIsEmpty) {
  TwoDimensionalMutableIndexSet set;
  set.addRowIndex(2, 3);
  set.removeRowIndex(2, 3);
  EXPECT_FALSE(set.containsRowIndex(2, 3));
  // The string lists cells, and row 2 has none left, yet its entry remains. An empty string
  // therefore does not prove that isEmpty() is true.
  EXPECT_EQ(set.stringPlus1FromAllIndexes(), "");
  EXPECT_FALSE(set.isEmpty());
  set.removeNonInfiniteIndexes();
  EXPECT_TRUE(set.isEmpty());
}

TEST(TwoDimensionalIndexSet, RemovingARowOrAColumnTakesAllItsForms) {
  TwoDimensionalMutableIndexSet set;
  set.addInfiniteRowIndex(5);
  set.addRowIndex(5, 0);
  set.addRowIndex(1, 0);
  set.addInfiniteColumnIndex(0);
  // The overload with one argument takes the whole row, both the infinite row and the cell entry;
  // the one with two arguments takes a single cell.
  set.removeRowIndex(5);
  EXPECT_FALSE(set.containsInfiniteRowIndex(5));
  EXPECT_EQ(set.rowIndexDictionary().count(5), 0u);
  set.removeColumnIndex(0);
  // Cell (1, 0) was covered twice, by its own entry and by infinite column 0, so this fails if
  // removeColumnIndex leaves either behind.
  EXPECT_FALSE(set.containsRowIndex(1, 0));
  EXPECT_FALSE(set.containsInfiniteColumnIndex(0));
  EXPECT_FALSE(set.containsRowIndex(5, 0));
}

// The naive reference: every member as a std::set, and the rows that have a cell entry.
struct ReferenceSet {
  std::set<std::pair<std::uint64_t, std::uint64_t>> cells;
  // Kept apart from cells because a row's entry outlives its last cell. An entry goes when the
  // whole row is removed or when the cells are cleared together.
  std::set<std::uint64_t> entries;
  std::set<std::uint64_t> rows;
  std::set<std::uint64_t> columns;

  bool contains(std::uint64_t r, std::uint64_t c) const {
    // entries is not consulted: an emptied entry covers no cell.
    return rows.count(r) || columns.count(c) || cells.count({r, c});
  }
  // Tests entries and not cells, so a row whose cells were all removed still makes the set
  // non-empty.
  bool isEmpty() const { return rows.empty() && columns.empty() && entries.empty(); }

  static std::string rangeText(const std::set<std::uint64_t>& indexes) {
    std::string out;
    for (auto it = indexes.begin(); it != indexes.end();) {
      std::uint64_t first = *it, last = *it;
      // Moves the iterator to the end of the run, which is why the outer loop has no step of its
      // own. For {0, 1, 2, 4} the first pass stops with first 0 and last 2 and writes 1 - 3; the
      // second writes 5.
      for (++it; it != indexes.end() && *it == last + 1; ++it) last = *it;
      if (!out.empty()) out += ", ";
      out += std::to_string(first + 1);
      if (last != first) out += " - " + std::to_string(last + 1);
    }
    return out;
  }
  std::string cellString() const {
    std::vector<std::string> parts;
    if (!rows.empty()) parts.push_back("Lines: " + rangeText(rows));
    if (!columns.empty()) parts.push_back("Columns: " + rangeText(columns));
    std::string items;
    for (const auto& [r, c] : cells) {
      // The inner parentheses are needed: they build a std::string first, as two character
      // pointers cannot be added.
      items += (items.empty() ? "" : "+") + ("(" + std::to_string(r + 1) + ", " + std::to_string(c + 1) + ")");
    }
    if (!items.empty()) parts.push_back("Cells: " + items);
    std::string out;
    for (const std::string& part : parts) out += (out.empty() ? "" : "; ") + part;
    return out;
  }
};

TEST(TwoDimensionalIndexSet, MatchesANaiveReferenceUnderScriptedRandomOperations) {
  constexpr std::uint64_t kSide = 12;
  // The fixed seed makes a failing step number repeatable with the same standard library.
  std::mt19937 random(20261218);
  // Twelve indexes a side keep the operations colliding, so removals often hit something and
  // neighbouring rows often form runs.
  auto index = [&] { return std::uniform_int_distribution<std::uint64_t>(0, kSide - 1)(random); };
  TwoDimensionalMutableIndexSet set;
  ReferenceSet reference;

  for (int step = 0; step < 4000; ++step) {
    const std::uint64_t a = index();
    const std::uint64_t b = index();
    // Length 0 is drawn too, to check that an empty range adds nothing.
    const std::uint64_t length = std::uniform_int_distribution<std::uint64_t>(0, 4)(random);
    switch (std::uniform_int_distribution<int>(0, 19)(random)) {
      case 0: case 1: case 2: case 3: case 4:
        set.addRowIndex(a, b);
        reference.cells.insert({a, b});
        reference.entries.insert(a);
        break;
      case 5: case 6: case 7:
        set.removeRowIndex(a, b);
        // The entry for row a stays even if this was its last cell.
        reference.cells.erase({a, b});
        break;
      case 8:
        set.addInfiniteRowIndex(a);
        reference.rows.insert(a);
        break;
      case 9:
        set.addInfiniteRowIndexesInRange(a, length);
        for (std::uint64_t i = 0; i < length; ++i) reference.rows.insert(a + i);
        break;
      case 10:
        set.addInfiniteColumnIndex(a);
        reference.columns.insert(a);
        break;
      case 11:
        set.addInfiniteColumnIndexesInRange(a, length);
        for (std::uint64_t i = 0; i < length; ++i) reference.columns.insert(a + i);
        break;
      case 12: case 13:
        set.removeRowIndex(a);
        reference.rows.erase(a);
        reference.entries.erase(a);
        std::erase_if(reference.cells, [a](const auto& cell) { return cell.first == a; });
        break;
      case 14: case 15:
        // Cells in the column go from every row, but the rows keep their entries, so the reference
        // leaves entries alone here.
        set.removeColumnIndex(a);
        reference.columns.erase(a);
        std::erase_if(reference.cells, [a](const auto& cell) { return cell.second == a; });
        break;
      case 16:
        set.removeAllInfiniteRowIndexes();
        reference.rows.clear();
        break;
      case 17:
        set.removeAllInfiniteColumnIndexes();
        reference.columns.clear();
        break;
      case 18:
        // Takes effect in about one step in a hundred, and the full clear below in about one in
        // 140, so that the set has time to fill up between them.
        if (step % 5 == 0) {
          set.removeNonInfiniteIndexes();
          reference.cells.clear();
          reference.entries.clear();
        }
        break;
      default:
        if (step % 7 == 0) {
          set.removeAllIndexes();
          reference = ReferenceSet();
        }
        break;
    }

    // ASSERT stops at the first difference; once the two sets have diverged, later steps would
    // just repeat it.
    ASSERT_EQ(set.isEmpty(), reference.isEmpty()) << "step " << step;
    const std::string cellString = set.stringPlus1FromAllIndexes();
    ASSERT_EQ(cellString, reference.cellString()) << "step " << step;
    // The string does not carry emptied entries, so the reread set is compared by the cells it
    // contains and not by isEmpty().
    const TwoDimensionalMutableIndexSet reread(cellString);
    // A range can start at 11 with length 4 and reach index 14, so the square checked runs to 15
    // to cover what spills past kSide.
    for (std::uint64_t r = 0; r < kSide + 4; ++r) {
      for (std::uint64_t c = 0; c < kSide + 4; ++c) {
        ASSERT_EQ(set.containsRowIndex(r, c), reference.contains(r, c)) << "step " << step << " at " << r << "," << c;
        ASSERT_EQ(reread.containsRowIndex(r, c), reference.contains(r, c)) << "reread, step " << step;
      }
    }
  }
}

}  // namespace
}  // namespace quarlo
