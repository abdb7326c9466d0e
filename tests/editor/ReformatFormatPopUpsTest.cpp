#include "editor/ReformatFormatPopUps.h"

#include <gtest/gtest.h>

namespace quarlo {
namespace {

std::vector<std::string> titles(const std::vector<PopUpItem>& items) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < items.size(); ++i) {
    EXPECT_EQ(items[i].tag, static_cast<std::int64_t>(i + 1));
    out.push_back(items[i].title);
  }
  return out;
}

// 2018-08-17 02:00 UTC is still the evening of 16 August in New York: "today" is taken in
// the user's zone, not in UTC.
constexpr double kAug17At0200Utc = 1534471200000.0;
const std::string kNarrowBlank = "\u202F";  // ICU puts it before AM/PM in the short styles

TEST(ReformatFormatPopUps, SamplesTodayAt201301InTheUsersZone) {
  const ReformatFormatPopUpItems items = reformatFormatPopUpItems({kAug17At0200Utc, "en_US", "America/New_York"});
  EXPECT_EQ(titles(items.date), (std::vector<std::string>{"8/16/18", "Aug 16, 2018", "August 16, 2018",
                                                          "2018-08-16", "2018-08-16 -0400"}));
  EXPECT_EQ(titles(items.dateTimeDate),
            (std::vector<std::string>{"8/16/18", "Aug 16, 2018", "August 16, 2018", "2018-08-16"}));
  const std::vector<std::string> times = {"8:13" + kNarrowBlank + "PM", "8:13:01" + kNarrowBlank + "PM",
                                          "8:13:01" + kNarrowBlank + "PM EDT", "20:13", "20:13:01",
                                          "20:13 -0400", "20:13:01 -0400"};
  EXPECT_EQ(titles(items.time), times);
  EXPECT_EQ(titles(items.dateTimeTime), times);
}

TEST(ReformatFormatPopUps, FollowTheLocaleAndTheZone) {
  const ReformatFormatPopUpItems items = reformatFormatPopUpItems({kAug17At0200Utc, "de_DE", "Europe/Berlin"});
  EXPECT_EQ(items.date[0].title, "17.08.18");  // already the 17th in Berlin
  EXPECT_EQ(items.date[4].title, "2018-08-17 +0200");
  EXPECT_EQ(items.time[0].title, "20:13");
}

}  // namespace
}  // namespace quarlo
