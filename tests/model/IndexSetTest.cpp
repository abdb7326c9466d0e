/*
 * Checks that IndexSet keeps its indexes as ordered, inclusive runs, merged where they overlap or
 * touch. Fixed cases cover merging and the upper limit; random adds and removes are mirrored in a
 * std::set and compared.
 */
#include "model/IndexSet.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

namespace quarlo {
namespace {

TEST(IndexSet, MergesAdjacentAndOverlappingRuns) {
  IndexSet set;
  set.add(5);
  set.addRange(1, 3);
  set.add(4);  // joins 1-3 and 5
  set.addRange(10, 12);
  set.addRange(11, 20);
  EXPECT_EQ(set.ranges(), (std::vector<IndexSet::Range>{{1, 5}, {10, 20}}));
  // Both ends belong to a run: 1-5 holds 5 indexes and 10-20 holds 11.
  EXPECT_EQ(set.count(), 16u);
  EXPECT_EQ(set.firstIndex(), 1u);
  EXPECT_EQ(set.lastIndex(), 20u);
}

TEST(IndexSet, HugeRangesCostOneRunAndAreClamped) {
  IndexSet set;
  set.addRange(1, 999999999);
  EXPECT_EQ(set.ranges().size(), 1u);
  EXPECT_TRUE(set.contains(500000000));
  set.addRange(IndexSet::kMaxIndex - 1, UINT64_MAX);
  set.add(UINT64_MAX);
  EXPECT_EQ(set.lastIndex(), IndexSet::kMaxIndex);
}

// Scripted random adds and removes, checked against std::set after every step.
TEST(IndexSet, AgreesWithNaiveSetUnderRandomOperations) {
  std::mt19937 random(42);
  IndexSet set;
  std::set<std::uint64_t> naive;
  for (int step = 0; step < 3000; ++step) {
    // Starts below 200 and runs of one to six indexes make them meet, split and merge often. Index
    // 0 is a legal member here.
    const std::uint64_t first = random() % 200;
    const std::uint64_t last = first + random() % 6;
    const bool adding = random() % 3 != 0;
    if (adding) {
      set.addRange(first, last);
      for (auto i = first; i <= last; ++i) naive.insert(i);
    } else {
      set.removeRange(first, last);
      for (auto i = first; i <= last; ++i) naive.erase(i);
    }
    ASSERT_EQ(set.count(), naive.size()) << "step " << step;
    const std::uint64_t probe = random() % 210;
    ASSERT_EQ(set.contains(probe), naive.count(probe) == 1) << "step " << step;
  }
  EXPECT_EQ(set.indexes(), std::vector<std::uint64_t>(naive.begin(), naive.end()));
  for (std::size_t i = 1; i < set.ranges().size(); ++i) {
    // At least one index must be absent between two runs: after 1-5 the next may start at 7, but
    // not at 6.
    EXPECT_GT(set.ranges()[i].first, set.ranges()[i - 1].last + 1) << "runs must not touch";
  }
}

}  // namespace
}  // namespace quarlo
