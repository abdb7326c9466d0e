// The text utilities of the store: literal quoting, the saved-date text, comma lists and the
// range checks of the output settings.
#include <gtest/gtest.h>

#include <chrono>

#include "store/DBInterface.h"

namespace quarlo {
namespace {

TEST(DBTextUtilities, StringForLiteral) {
  struct Case {
    std::optional<RecordValue> value;
    std::string expected;
  } cases[] = {
      {std::nullopt, ""},
      {RecordValue(std::string("O'Brien")), "O''Brien"},
      {RecordValue(std::string("''")), "''''"},
      {RecordValue(std::string("100% plain")), "100% plain"},
      {RecordValue(std::int64_t{42}), "42"},
  };
  for (const Case& c : cases) EXPECT_EQ(DBInterface::dbStringFromString(c.value), c.expected);
}

TEST(DBTextUtilities, DateTextInLocalZone) {
  // TZ is America/New_York in tests: daylight saving time in May, standard time in January.
  using std::chrono::seconds;
  using std::chrono::system_clock;
  EXPECT_EQ(DBInterface::dbStringFromDate(system_clock::time_point{seconds{1527703331}}),
            "2018-05-30 14:02:11 -0400");
  EXPECT_EQ(DBInterface::dbStringFromDate(system_clock::time_point{seconds{1515000000}}),
            "2018-01-03 12:20:00 -0500");
  EXPECT_EQ(DBInterface::dbStringFromDate(std::nullopt), "");
}

TEST(DBTextUtilities, CommaSeparatedList) {
  const std::vector<std::string> items{"12", "15"};
  EXPECT_EQ(DBInterface::commaSeparatedStringForStringArray(&items, false), "12,15");
  EXPECT_EQ(DBInterface::commaSeparatedStringForStringArray(&items, true), "\"12\",\"15\"");
  EXPECT_EQ(DBInterface::commaSeparatedStringForStringArray(nullptr, true), "");
}

TEST(DBTextUtilities, ValidOutputSettings) {
  struct Case {
    std::int64_t value, expected;
  } cases[] = {{0, 1}, {1, 1}, {3, 3}, {4, 1}, {-2, 1}};
  for (const Case& c : cases) {
    EXPECT_EQ(DBInterface::validOutputFileType(c.value), c.expected) << c.value;
    EXPECT_EQ(DBInterface::validOutputFileWriteMode(c.value), c.expected) << c.value;
    EXPECT_EQ(DBInterface::validOutputFileLineEndings(c.value), c.expected) << c.value;
  }
  EXPECT_EQ(DBInterface::validType(10, 5, 10), 5);
}

}  // namespace
}  // namespace quarlo
