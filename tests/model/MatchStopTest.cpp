// Expressions whose match on one short line never ends (an ICU loop) or would take hours
// (backtracking, in ICU and in the byte walk alike): a flag set from another thread ends
// them, while matches that end on their own give what they always give.
#include "model/MatchStop.h"

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "model/ByteSequencePattern.h"
#include "model/TextPatterns.h"

namespace quarlo {
namespace {

struct EndlessCase {
  const char* name;
  const char* pattern;
  std::string line;
  bool byteWalk;  // matched without ICU
};

class EndlessMatch : public ::testing::TestWithParam<EndlessCase> {};

// Sets `flag` a little after it is made, from a thread of its own.
class LateStop {
 public:
  explicit LateStop(std::atomic<bool>& flag)
      : thread_([&flag] {
          std::this_thread::sleep_for(std::chrono::milliseconds(50));
          flag.store(true);
        }) {}
  ~LateStop() { thread_.join(); }

 private:
  std::thread thread_;
};

TEST_P(EndlessMatch, EndsWhenItsThreadsFlagIsSet) {
  const EndlessCase& c = GetParam();
  ASSERT_EQ(ByteSequencePattern::of(c.pattern, true).has_value(), c.byteWalk);
  LineRegex regex(c.pattern, true);
  ASSERT_TRUE(regex.valid());
  std::atomic<bool> flag{false};
  const MatchStopScope scope(&flag);
  {
    const LateStop stop(flag);
    EXPECT_THROW(regex.find(c.line, 0), MatchStopped);
  }
  // Once set, the flag ends the next long match too, and replacing as well as finding.
  std::string out;
  EXPECT_THROW(regex.replaceInto(c.line, icu::UnicodeString(u"-"), out), MatchStopped);
}

INSTANTIATE_TEST_SUITE_P(
    Patterns, EndlessMatch,
    ::testing::Values(EndlessCase{"IcuLoopsOnACountedAnchor", "^+?1Sx", "x1Sx", false},
                      EndlessCase{"NestedCounts", "(a+)+$", std::string(40, 'a') + "b", false},
                      EndlessCase{"CountsOverTheSameCharacters", "^a*a*a*a*a*a*a*b", std::string(3000, 'a') + "cb",
                                  true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MatchStop, QuickMatchesGiveTheirResultsWhileTheFlagIsSet) {
  std::atomic<bool> flag{true};
  const MatchStopScope scope(&flag);
  for (const char* pattern : {"(\\d+)-(\\d+)", "(\\d+)-(\\d+)|x"}) {  // the byte walk, then ICU
    LineRegex regex(pattern, true);
    std::string out;
    ASSERT_TRUE(regex.replaceInto("a 12-34 b", icu::UnicodeString(u"$2-$1"), out)) << pattern;
    EXPECT_EQ(out, "a 34-12 b") << pattern;
    EXPECT_FALSE(regex.foundIn("no digits")) << pattern;
  }
}

TEST(MatchStop, ScopesNestAndEndOnTheirThread) {
  std::atomic<bool> outer{false};
  std::atomic<bool> inner{false};
  EXPECT_EQ(currentMatchStop(), nullptr);
  {
    const MatchStopScope a(&outer);
    {
      const MatchStopScope b(&inner);
      EXPECT_EQ(currentMatchStop(), &inner);
      std::thread([] { EXPECT_EQ(currentMatchStop(), nullptr); }).join();
    }
    EXPECT_EQ(currentMatchStop(), &outer);
  }
  EXPECT_EQ(currentMatchStop(), nullptr);
}

}  // namespace
}  // namespace quarlo
