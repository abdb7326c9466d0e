// The output formats: every date and time format and their combinations written for one
// moment, in two locales; the reformat menu samples; and the checks that a formatter set by
// styles, or by a pattern of numbers, writes exactly what ICU's own formatter writes.
#include "engine/DateWriting.h"

#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unicode/datefmt.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include "DateTestSupport.h"

namespace quarlo {
namespace {

using test::environment;
using test::kMoment2018;

const std::string nb = "\u202F";  // ICU 72's blank before AM/PM in the time styles

struct WriteCase {
  const char* locale;
  std::optional<std::int64_t> dateFormat;  // nullopt: no date part
  std::optional<std::int64_t> timeFormat;  // nullopt: no time part
  std::string expected;
};

const WriteCase kWriteCases[] = {
    // Date formats alone; absent and unknown numbers take the last format.
    {"en_US", 1, {}, "8/16/18"},
    {"en_US", 2, {}, "Aug 16, 2018"},
    {"en_US", 3, {}, "August 16, 2018"},
    {"en_US", 4, {}, "2018-08-16"},
    {"en_US", 5, {}, "2018-08-16 -0400"},
    {"en_US", 0, {}, "2018-08-16 -0400"},
    {"en_US", 9, {}, "2018-08-16 -0400"},
    {"de_DE", 1, {}, "16.08.18"},
    {"de_DE", 2, {}, "16.08.2018"},
    {"de_DE", 3, {}, "16. August 2018"},
    {"de_DE", 4, {}, "2018-08-16"},
    // Time formats on a formatter without date part: the pattern alone, no blank.
    {"en_US", {}, 1, "8:13" + nb + "PM"},
    {"en_US", {}, 2, "8:13:01" + nb + "PM"},
    {"en_US", {}, 3, "8:13:01" + nb + "PM EDT"},
    {"en_US", {}, 4, "20:13"},
    {"en_US", {}, 5, "20:13:01"},
    {"en_US", {}, 6, "20:13 -0400"},
    {"en_US", {}, 7, "20:13:01 -0400"},
    {"en_US", {}, -1, "20:13:01 -0400"},
    {"de_DE", {}, 1, "20:13"},
    {"de_DE", {}, 2, "20:13:01"},
    {"de_DE", {}, 3, "20:13:01 GMT-4"},
    // Date and time: two styles combine as the locale does.
    {"en_US", 1, 1, "8/16/18, 8:13" + nb + "PM"},
    {"en_US", 2, 2, "Aug 16, 2018, 8:13:01" + nb + "PM"},
    {"en_US", 3, 3, "August 16, 2018 at 8:13:01" + nb + "PM EDT"},
    {"de_DE", 3, 1, "16. August 2018 um 20:13"},
    // A time pattern follows the date part after one blank.
    {"en_US", 1, 4, "8/16/18 20:13"},
    {"en_US", 2, 7, "Aug 16, 2018 20:13:01 -0400"},
    {"en_US", 4, 5, "2018-08-16 20:13:01"},
    {"en_US", 5, 6, "2018-08-16 -0400 20:13 -0400"},
    {"de_DE", 3, 5, "16. August 2018 20:13:01"},
    // A date pattern with a time style: the date pattern, a blank, the time style's pattern.
    {"en_US", 4, 1, "2018-08-16 8:13" + nb + "PM"},
    {"en_US", 5, 3, "2018-08-16 -0400 8:13:01" + nb + "PM EDT"},
    {"de_DE", 4, 2, "2018-08-16 20:13:01"},
};

TEST(DateWriting, EveryOutputFormat) {
  for (const WriteCase& c : kWriteCases) {
    DateFormatter formatter(environment(c.locale));
    if (c.dateFormat) configureDateFormatter(formatter, c.dateFormat);
    if (c.timeFormat) configureTimeFormatter(formatter, c.timeFormat);
    EXPECT_EQ(formatter.format(kMoment2018), c.expected)
        << c.locale << " date " << c.dateFormat.value_or(-99) << " time " << c.timeFormat.value_or(-99);
  }
}

TEST(DateWriting, AbsentFormatNumbersTakeTheLastFormat) {
  DateFormatter formatter(environment("en_US"));
  configureDateFormatter(formatter, std::nullopt);
  configureTimeFormatter(formatter, std::nullopt);
  EXPECT_EQ(formatter.format(kMoment2018), "2018-08-16 -0400 20:13:01 -0400");
}

// The styles are kept as the locale's patterns, so that one formatter can switch between
// them cheaply; what it writes must not differ from a formatter made for the styles.
TEST(DateWriting, StylePatternsWriteWhatTheStyleFormattersWrite) {
  using S = DateFormatter::Style;
  const S styles[] = {DateFormatter::None, DateFormatter::Short, DateFormatter::Medium, DateFormatter::Long};
  const icu::DateFormat::EStyle icuStyles[] = {icu::DateFormat::kNone, icu::DateFormat::kShort,
                                               icu::DateFormat::kMedium, icu::DateFormat::kLong};
  for (const char* locale : {"en_US", "de_DE", "fr_FR", "ja_JP", "ar_EG", "th_TH"}) {
    const DateEnvironment env = environment(locale);
    DateFormatter formatter(env);
    for (int d = 0; d < 4; ++d) {
      for (int t = 0; t < 4; ++t) {
        if (d == 0 && t == 0) continue;
        std::unique_ptr<icu::DateFormat> reference(
            icu::DateFormat::createDateTimeInstance(icuStyles[d], icuStyles[t], icu::Locale(locale)));
        reference->adoptTimeZone(icu::TimeZone::createTimeZone("America/New_York"));
        icu::UnicodeString expected;
        reference->format(kMoment2018, expected);
        std::string expectedUtf8;
        expected.toUTF8String(expectedUtf8);
        formatter.setStyles(styles[d], styles[t]);
        EXPECT_EQ(formatter.format(kMoment2018), expectedUtf8) << locale << " " << d << "/" << t;
      }
    }
  }
}

// Patterns of number fields are written from the calendar's fields where the locale writes
// ASCII digits. What they write must be what ICU writes, for years of one to five digits and
// before the era, at a clock change, in locales of other digits and other calendars, and both
// as UTF-8 and into a text.
TEST(DateWriting, NumbersWriteAsIcuWritesThem) {
  const char* const locales[] = {"en_US", "de_DE", "hi_IN", "ar_EG", "th_TH", "fa_IR", "en_US@numbers=arab"};
  const char16_t* const patterns[] = {u"yyyy-MM-dd", u"yyyy-M-d", u"M/d/yy", u"dd.MM.yy", u"yyy-M-d",
                                      u"yyyy-MM-dd HH:mm:ss", u"HH:mm", u"H:m:s", u"d.M.y"};
  std::vector<DatePoint> points = {-62135596800000.0 /* year 1 */, -62198755200000.0 /* 1 BC */,
                                   -30610224000000.0 /* 1000 */,   -12219292800000.0 /* 1582-10-15 */,
                                   0.0,                            1583649000000.0 /* 2020-03-08 02:30 EST */,
                                   kMoment2018,                    253402300799000.0 /* 9999-12-31 */,
                                   253402300800000.0 /* 10000 */};
  std::mt19937_64 random(20261219);
  for (int i = 0; i < 300; ++i) {
    points.push_back(std::uniform_real_distribution<double>(-62135596800000.0, 253402300799000.0)(random));
  }
  for (const char* locale : locales) {
    DateFormatter formatter(environment(locale));
    UErrorCode status = U_ZERO_ERROR;
    icu::SimpleDateFormat reference(u"", icu::Locale(locale), status);
    reference.adoptTimeZone(icu::TimeZone::createTimeZone("America/New_York"));
    ASSERT_TRUE(U_SUCCESS(status));
    for (const char16_t* pattern : patterns) {
      formatter.setPattern(icu::UnicodeString(pattern));
      reference.applyPattern(icu::UnicodeString(pattern));
      for (const DatePoint point : points) {
        icu::UnicodeString expected;
        reference.format(point, expected);
        std::string expectedUtf8;
        expected.toUTF8String(expectedUtf8);
        icu::UnicodeString written(u"> ");
        formatter.format(point, written);
        std::string shownPattern;
        icu::UnicodeString(pattern).toUTF8String(shownPattern);
        ASSERT_EQ(formatter.format(point), expectedUtf8) << locale << " " << shownPattern << " " << point;
        ASSERT_EQ(written, icu::UnicodeString(u"> ") + expected) << locale << " " << shownPattern << " " << point;
      }
    }
  }
}

TEST(DateWriting, MenuSamplesShowTodayAt201301InTheUsersZone) {
  // "now" is 02:00 UTC on the 16th, still the 15th in New York.
  EXPECT_EQ(dateFormatMenuSamples(environment("en_US")),
            (std::vector<std::string>{"8/15/26", "Aug 15, 2026", "August 15, 2026", "2026-08-15", "2026-08-15 -0400"}));
  EXPECT_EQ(timeFormatMenuSamples(environment("en_US")),
            (std::vector<std::string>{"8:13" + nb + "PM", "8:13:01" + nb + "PM", "8:13:01" + nb + "PM EDT", "20:13",
                                      "20:13:01", "20:13 -0400", "20:13:01 -0400"}));
  EXPECT_EQ(dateFormatMenuSamples(environment("de_DE")),
            (std::vector<std::string>{"15.08.26", "15.08.2026", "15. August 2026", "2026-08-15", "2026-08-15 -0400"}));
}

}  // namespace
}  // namespace quarlo
