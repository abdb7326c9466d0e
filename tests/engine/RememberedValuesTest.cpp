// The caches of written values on their own: one reformatter's table (kept and unknown texts,
// results kept beside their text and apart, growth, its bound) and the values the threads of
// a run share (by output format, the first result kept, the bound over all formats), and when
// remembering stops paying.
#include "engine/RememberedValues.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>

#include "engine/RememberingPayoff.h"

#include "engine/ValueReformatter.h"

namespace quarlo {
namespace {

using Written = std::optional<std::string_view>;

// What `cache` says of `text`: "-" when it knows nothing, "unreadable", or the written text.
template <WrittenValueCache Cache>
std::string answer(Cache& cache, std::string_view text) {
  const std::optional<KnownValue> known = cache.find(text);
  if (!known) return "-";
  return known->readable ? std::string(known->written) : "unreadable";
}

TEST(RememberedValues, AnswersWhatWasKeptAndNothingElse) {
  RememberedValues table;
  EXPECT_EQ(answer(table, "8/16/18"), "-");  // nothing kept yet
  const std::string longText(RememberedValues::kLongestText, '7');
  const std::string longResult(300, 'w');  // apart from its text
  table.keep("8/16/18", Written("2018-08-16"));
  table.keep("8/16/18", Written("other"));  // the first result stays
  table.keep("soon", std::nullopt);
  table.keep("", Written("empty"));
  table.keep(longText, Written(longResult));
  table.keep(longText + "7", Written("too long a text"));
  EXPECT_EQ(answer(table, "8/16/18"), "2018-08-16");
  EXPECT_EQ(answer(table, "soon"), "unreadable");
  EXPECT_EQ(answer(table, ""), "empty");
  EXPECT_EQ(answer(table, longText), longResult);
  EXPECT_EQ(answer(table, longText + "7"), "-");
  EXPECT_EQ(answer(table, "8/16/19"), "-");  // one digit apart
  EXPECT_EQ(answer(table, "8/16/1"), "-");
}

// Filled to its bound, the table grows many times on the way: every text keeps its own
// result, and past the bound nothing more is kept.
TEST(RememberedValues, KeepsEachTextUpToItsBound) {
  RememberedValues table;
  const auto textOf = [](std::size_t i) { return "v" + std::to_string(i); };
  // Every seventh result is long enough to be kept apart from its slot.
  const auto resultOf = [](std::size_t i) { return std::to_string(i) + (i % 7 == 0 ? std::string(30, '.') : ""); };
  for (std::size_t i = 0; i < RememberedValues::kMostValues; ++i) {
    ASSERT_FALSE(table.full()) << i;
    table.keep(textOf(i), Written(resultOf(i)));
  }
  EXPECT_TRUE(table.full());
  table.keep("one more", Written("x"));
  EXPECT_EQ(answer(table, "one more"), "-");
  for (std::size_t i = 0; i < RememberedValues::kMostValues; ++i) {
    ASSERT_EQ(answer(table, textOf(i)), resultOf(i)) << i;
  }
}

TEST(SharedDateValues, ThreadsOfOneFormatSeeEachOthersValues) {
  SharedDateValues shared;
  SharedDateValues::OfFormat first(shared, "1,4,0");
  SharedDateValues::OfFormat second(shared, "1,4,0");
  SharedDateValues::OfFormat otherFormat(shared, "1,3,0");
  first.keep("8/16/18", Written("2018-08-16"));
  first.keep("soon", std::nullopt);
  second.keep("8/16/18", Written("other"));  // the first result stays
  EXPECT_EQ(answer(second, "8/16/18"), "2018-08-16");
  EXPECT_EQ(answer(second, "soon"), "unreadable");
  EXPECT_EQ(answer(second, "8/17/18"), "-");
  EXPECT_EQ(answer(otherFormat, "8/16/18"), "-");
  EXPECT_EQ(&first.isoDates(), &second.isoDates());
  EXPECT_NE(&first.isoDates(), &otherFormat.isoDates());
}

// The bound counts the values of every format together.
TEST(SharedDateValues, KeepsAtMostItsBoundOverAllFormats) {
  constexpr std::size_t kBound = 1 << 18;
  SharedDateValues shared;
  SharedDateValues::OfFormat dates(shared, "1,4,0");
  SharedDateValues::OfFormat times(shared, "2,4,0");
  const std::size_t offered = kBound + kBound / 4;
  for (std::size_t i = 0; i < offered; ++i) (i % 2 == 0 ? dates : times).keep(std::to_string(i), Written("w"));
  std::size_t found = 0;
  for (std::size_t i = 0; i < offered; ++i) found += (i % 2 == 0 ? dates : times).find(std::to_string(i)) ? 1 : 0;
  EXPECT_EQ(found, kBound);
}

// Columns asked of a table as a writer asks it (a text not answered is kept), with the payoff
// counting: a column of distinct values gives remembering up soon after the first judged
// window, while columns whose values repeat, even tens of thousands of them in no order, keep
// it to the end.
TEST(RememberingPayoff, StopsForDistinctValuesAndNotForRepeatedOnes) {
  struct Column {
    const char* name;
    std::function<std::string(std::size_t)> textAt;
    bool keepsRemembering;
  };
  std::mt19937 random(7);
  const auto drawn = [&random](std::size_t distinct) {
    return [&random, distinct](std::size_t) { return "d" + std::to_string(random() % distinct); };
  };
  const Column columns[] = {
      {"distinct time stamps", [](std::size_t i) { return "2021-05-18 " + std::to_string(i); }, false},
      {"1,000 values in turn", [](std::size_t i) { return std::to_string(i % 1000); }, true},
      {"50,000 values at random", drawn(50'000), true},
      {"a million values at random", drawn(1'000'000), false},
  };
  constexpr std::size_t kQuestions = 400'000;
  constexpr std::size_t kLatestStop = RememberingPayoff::kMissesBeforeJudging + 2 * RememberingPayoff::kWindow;
  for (const Column& column : columns) {
    RememberedValues table;
    RememberingPayoff payoff;
    std::size_t asked = 0;
    for (; asked < kQuestions && payoff.pays(); ++asked) {
      const std::string text = column.textAt(asked);
      const bool answered = table.find(text).has_value();
      payoff.count(answered);
      if (!answered) table.keep(text, Written("w"));
    }
    EXPECT_EQ(payoff.pays(), column.keepsRemembering) << column.name;
    if (!column.keepsRemembering) {
      EXPECT_LE(asked, kLatestStop) << column.name;
    }
  }
}

}  // namespace
}  // namespace quarlo
