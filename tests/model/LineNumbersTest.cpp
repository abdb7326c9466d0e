/*
 * Checks that text such as "1, 3 - 5" is read into an IndexSet and that a set is written back as
 * such text. parseLineNumbersString adds to the set it is given and hands an open end like "9 -"
 * to a separate skip-beyond number. Its subtract1 flag undoes the plus one of
 * stringPlus1FromIndexSet, so the last test can send sets through both and expect them back.
 */
#include "model/LineNumbers.h"

#include <gtest/gtest.h>

#include <limits>

namespace quarlo {
namespace {

struct ReadCase {
  const char* text;
  bool subtract1;
  std::vector<std::uint64_t> expected;
  std::int64_t skipBeyond;  // what the skip-beyond number holds afterwards (it starts at -1)
};

TEST(LineNumbers, ReadsItemsRangesAndOpenEnds) {
  // With subtract1, "0, 1, x" gives {0}: 0 and the x read as 0 drop below zero and are left out,
  // and 1 becomes 0. Of two open ends the later one stays, so "2 -, 9 -" leaves 9.
  const ReadCase cases[] = {
      {"1, 2, 5 - 8", false, {1, 2, 5, 6, 7, 8}, -1},
      {"1, 2, 5 - 8", true, {0, 1, 4, 5, 6, 7}, -1},
      {" 3 ,, 7 ", false, {3, 7}, -1},
      {"\n4\t,\r\n6\u3000", false, {4, 6}, -1},  // line breaks and ideographic space trimmed
      {"8 - 5", false, {}, -1},
      {"5 - 5", false, {}, -1},
      {"- 4", false, {0, 1, 2, 3, 4}, -1},
      {"- 4", true, {0, 1, 2, 3}, -1},
      {"2 -", false, {}, 2},
      {"2 -, 9 -", false, {}, 9},
      {"2 -", true, {}, 1},
      {"1 -", true, {}, -1},  // lowered to 0: neither open-ended nor a range
      {"x", false, {0}, -1},
      {"0", false, {0}, -1},
      {"0, 1, x", true, {0}, -1},
      {"1-2-3", false, {}, -1},
      {"3 4, +6, 7x", false, {3, 6, 7}, -1},
      {"1 - 3, 5", true, {0, 1, 2, 4}, -1},
  };
  for (const ReadCase& c : cases) {
    // Both start anew per case, since reading adds to the set and leaves the number alone without
    // an open end.
    IndexSet set;
    std::int64_t skipBeyond = -1;
    parseLineNumbersString(c.text, set, &skipBeyond, c.subtract1);
    EXPECT_EQ(set.indexes(), c.expected) << '"' << c.text << "\" subtract1=" << c.subtract1;
    EXPECT_EQ(skipBeyond, c.skipBeyond) << '"' << c.text << '"';
  }
}

TEST(LineNumbers, ReadingAddsToTheSetAndEmptyTextChangesNothing) {
  IndexSet set{40};
  std::int64_t skipBeyond = 77;
  parseLineNumbersString("", set, &skipBeyond, false);
  EXPECT_EQ(set.indexes(), std::vector<std::uint64_t>{40});
  EXPECT_EQ(skipBeyond, 77);
  parseLineNumbersString("2, 3 -", set, nullptr, false);  // no skip-beyond number: fine
  EXPECT_EQ(set.indexes(), (std::vector<std::uint64_t>{2, 40}));
}

TEST(LineNumbers, HugeNumbersAddOnlyIndexesTheSetCanHold) {
  IndexSet set;
  parseLineNumbersString("2 - 999999999", set, nullptr, false);
  // Compared as ranges, because indexes() would list almost a billion numbers.
  EXPECT_EQ(set.ranges(), (std::vector<IndexSet::Range>{{2, 999999999}}));

  set.clear();
  std::int64_t skipBeyond = -1;
  parseLineNumbersString("99999999999999999999999, 5 - 99999999999999999999999, 99999999999999999999 -",
                         set, &skipBeyond, false);
  // The lone number saturates beyond the set's limit and is ignored; the range is cut there.
  EXPECT_EQ(set.ranges(), (std::vector<IndexSet::Range>{{5, IndexSet::kMaxIndex}}));
  EXPECT_EQ(skipBeyond, std::numeric_limits<std::int64_t>::max());
}

TEST(LineNumbers, WritesRunsAndReadsBackTheSameSet) {
  const struct {
    IndexSet set;
    const char* text;
  } cases[] = {
      {{}, ""},
      {{7}, "8"},
      {{0, 1, 2, 4}, "1 - 3, 5"},
      {{3, 4}, "4 - 5"},
      {{0, 2, 9, 10, 11, 20}, "1, 3, 10 - 12, 21"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(stringPlus1FromIndexSet(c.set), c.text);
    IndexSet back;
    parseLineNumbersString(c.text, back, nullptr, true);
    EXPECT_EQ(back, c.set) << c.text;
  }
  IndexSet huge;
  // The largest index is 4611686018427387903, so adding one for the text still fits 64 bits.
  huge.addRange(1, IndexSet::kMaxIndex);
  EXPECT_EQ(stringPlus1FromIndexSet(huge), "2 - 4611686018427387904");
}

}  // namespace
}  // namespace quarlo
