#include "engine/RememberedIsoDates.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace quarlo {
namespace {

TEST(RememberedIsoDates, KeepsOnlyIsoDatesOfItsYears) {
  struct Case {
    const char* text;
    bool kept;
  };
  const Case cases[] = {
      {"2016-04-15", true},  {"1900-01-01", true},  {"2155-12-31", true},  {"2016-02-31", true},
      {"1899-12-31", false}, {"2156-01-01", false}, {"2016-00-10", false}, {"2016-13-01", false},
      {"2016-04-00", false}, {"2016-04-32", false}, {"2016-4-15", false},  {"2016/04/15", false},
      {"2016-04-1x", false}, {"20160-4-15", false}, {" 2016-04-1", false}, {"2016-04-15 ", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RememberedIsoDates::isIsoDate(c.text), c.kept) << c.text;
    RememberedIsoDates dates;
    dates.keep(c.text, std::string_view("kept"));
    const std::optional<KnownValue> known = dates.find(c.text);
    ASSERT_EQ(known.has_value(), c.kept) << c.text;
    if (known) {
      EXPECT_TRUE(known->readable) << c.text;
      EXPECT_EQ(known->written, "kept") << c.text;
    }
  }
}

TEST(RememberedIsoDates, AnEntryIsWrittenOnceAndSaysWhatItHolds) {
  RememberedIsoDates dates;
  EXPECT_FALSE(dates.find("2016-04-15"));  // nothing of the year yet
  dates.keep("2016-04-15", std::string_view("4/15/16"));
  dates.keep("2016-04-15", std::string_view("other"));  // the first result stays
  dates.keep("2016-04-16", std::nullopt);
  dates.keep("2016-04-17", std::string_view("Sunday, April 17, 2016"));
  dates.keep("2016-04-17", std::string_view("4/17/16"));  // a day too long stays too long
  dates.keep("2016-04-18", std::string_view("14 bytes long!"));
  const std::optional<KnownValue> written = dates.find("2016-04-15");
  ASSERT_TRUE(written && written->readable);
  EXPECT_EQ(written->written, "4/15/16");
  const std::optional<KnownValue> unreadable = dates.find("2016-04-16");
  ASSERT_TRUE(unreadable);
  EXPECT_FALSE(unreadable->readable);
  EXPECT_FALSE(dates.find("2016-04-17"));  // kept elsewhere
  EXPECT_FALSE(RememberedIsoDates::holds("2016-04-17", std::string_view("Sunday, April 17, 2016")));
  EXPECT_TRUE(RememberedIsoDates::holds("2016-04-17", std::nullopt));
  EXPECT_EQ(dates.find("2016-04-18")->written, "14 bytes long!");
  EXPECT_FALSE(dates.find("2016-04-19"));  // a day of a kept year
}

// Threads keep and read the same days at once, as the workers of a run do at its start: an
// entry read as written must hold its whole text, and each day ends with the one result kept.
TEST(RememberedIsoDates, ThreadsShareEntriesWithoutLocks) {
  std::vector<std::string> days;
  for (int year = 2000; year < 2004; ++year) {
    for (int month = 1; month <= 12; ++month) {
      for (int day = 1; day <= 31; ++day) {
        char text[16];
        std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
        days.emplace_back(text);
      }
    }
  }
  // The result of a day is its text backwards, so that a torn copy shows.
  const auto resultOf = [](const std::string& day) { return std::string(day.rbegin(), day.rend()); };
  RememberedIsoDates dates;
  std::vector<std::thread> threads;
  std::vector<int> wrongReads(8, 0);
  for (std::size_t t = 0; t < wrongReads.size(); ++t) {
    threads.emplace_back([&, t] {
      for (std::size_t i = 0; i < days.size(); ++i) {
        const std::string& day = days[(i * 7 + t * 131) % days.size()];
        const std::optional<KnownValue> known = dates.find(day);
        if (known && known->readable) {
          if (known->written != resultOf(day)) ++wrongReads[t];
        } else {
          dates.keep(day, std::string_view(resultOf(day)));
        }
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(wrongReads, std::vector<int>(wrongReads.size(), 0));
  for (const std::string& day : days) {
    const std::optional<KnownValue> known = dates.find(day);
    ASSERT_TRUE(known && known->readable) << day;
    EXPECT_EQ(known->written, resultOf(day)) << day;
  }
}

}  // namespace
}  // namespace quarlo
