// The reading cascades: every input form of each, in two locales, read on one formatter per
// case and written back in one unambiguous form; "none" where no form reads the whole text.
#include "engine/DateReading.h"

#include <gtest/gtest.h>

#include "DateTestSupport.h"

namespace quarlo {
namespace {

using test::environment;
using test::plain;
using test::unicode;

enum class Cascade { Date, Time, DateTime, StandardDate };

struct ReadCase {
  const char* locale;
  Cascade cascade;
  std::string input;
  const char* expected;
};

std::optional<DatePoint> read(Cascade cascade, const icu::UnicodeString& text, DateFormatter& formatter) {
  switch (cascade) {
    case Cascade::Date: return dateFromString(text, formatter);
    case Cascade::Time: return timeFromString(text, formatter);
    case Cascade::DateTime: return dateTimeFromString(text, formatter);
    case Cascade::StandardDate: return dateTimeFromStringWithStandardDate(text, formatter);
  }
  return std::nullopt;
}

constexpr auto D = Cascade::Date;
constexpr auto T = Cascade::Time;
constexpr auto DT = Cascade::DateTime;
constexpr auto SD = Cascade::StandardDate;

// ICU 72 puts U+202F NARROW NO-BREAK SPACE before AM/PM in the time styles.
const std::string nb = "\u202F";

const ReadCase kReadCases[] = {
    // Date, en_US: each form in cascade order.
    {"en_US", D, "2018-8-16 -0400", "2018-08-16 00:00:00 -0400"},
    {"en_US", D, "2018-8-16 +0200", "2018-08-15 18:00:00 -0400"},
    {"en_US", D, "Aug 16, 2018", "2018-08-16 00:00:00 -0400"},
    {"en_US", D, "8/16/18", "2018-08-16 00:00:00 -0400"},
    {"en_US", D, "August 16, 2018", "2018-08-16 00:00:00 -0400"},
    {"en_US", D, "2018-8-16", "2018-08-16 00:00:00 -0400"},
    {"en_US", D, "2018-08-16", "2018-08-16 00:00:00 -0400"},
    {"en_US", D, "8/16/2018", "2018-08-16 00:00:00 -0400"},
    {"en_US", D, "16-Aug-2018", "2018-08-16 00:00:00 -0400"},
    {"en_US", D, "2018-01-16", "2018-01-16 00:00:00 -0500"},
    // Date, rejected: a prefix is not enough, invalid days are not rolled over.
    {"en_US", D, "2018-8-16x", "none"},
    {"en_US", D, "2018-8-16 20:13", "none"},
    {"en_US", D, "2018-02-30", "none"},
    {"en_US", D, "2018-13-01", "none"},
    {"en_US", D, "16/8/2018", "none"},
    {"en_US", D, "tomorrow", "none"},
    // Date, de_DE: the locale's styles, then the fixed patterns.
    {"de_DE", D, "16.08.18", "2018-08-16 00:00:00 -0400"},
    {"de_DE", D, "16.08.2018", "2018-08-16 00:00:00 -0400"},
    {"de_DE", D, "16. August 2018", "2018-08-16 00:00:00 -0400"},
    {"de_DE", D, "2018-8-16", "2018-08-16 00:00:00 -0400"},
    {"de_DE", D, "8/16/2018", "2018-08-16 00:00:00 -0400"},
    {"de_DE", D, "16-Aug.-2018", "2018-08-16 00:00:00 -0400"},
    {"de_DE", D, "Aug 16, 2018", "none"},

    // Time, en_US: a time of day on the default day, 2000-01-01 (EST).
    {"en_US", T, "8:13 PM", "2000-01-01 20:13:00 -0500"},
    {"en_US", T, "8:13 am", "2000-01-01 08:13:00 -0500"},
    {"en_US", T, "20:13", "2000-01-01 20:13:00 -0500"},
    {"en_US", T, "8:13:01 PM", "2000-01-01 20:13:01 -0500"},
    {"en_US", T, "20:13:01", "2000-01-01 20:13:01 -0500"},
    {"en_US", T, "8:13 PM -0400", "2000-01-01 19:13:00 -0500"},
    {"en_US", T, "20:13 +0000", "2000-01-01 15:13:00 -0500"},
    {"en_US", T, "8:13:01 PM +0100", "2000-01-01 14:13:01 -0500"},
    {"en_US", T, "20:13:01 -0800", "2000-01-01 23:13:01 -0500"},
    {"en_US", T, "8:13:01" + nb + "PM", "2000-01-01 20:13:01 -0500"},
    {"en_US", T, "8:13" + nb + "PM", "2000-01-01 20:13:00 -0500"},
    {"en_US", T, "8:13:01" + nb + "PM PST", "2000-01-01 23:13:01 -0500"},
    // ... and the same styles typed with a plain blank, as people type them.
    {"en_US", T, "8:13:01 PM PST", "2000-01-01 23:13:01 -0500"},
    {"en_US", T, "8:13:01 PM EDT", "2000-01-01 19:13:01 -0500"},
    {"en_US", T, "25:00", "none"},
    {"en_US", T, "20:13:01x", "none"},
    {"en_US", T, "20:60", "none"},
    {"en_US", T, "8:13 XM", "none"},
    {"de_DE", T, "20:13", "2000-01-01 20:13:00 -0500"},
    {"de_DE", T, "8:13 PM", "2000-01-01 20:13:00 -0500"},
    {"de_DE", T, "20:13:01 MEZ", "2000-01-01 14:13:01 -0500"},

    // Date-time, en_US: the nine style pairs first.
    {"en_US", DT, "8/16/18, 8:13" + nb + "PM", "2018-08-16 20:13:00 -0400"},
    {"en_US", DT, "8/16/18, 8:13:01" + nb + "PM", "2018-08-16 20:13:01 -0400"},
    {"en_US", DT, "Aug 16, 2018, 8:13" + nb + "PM", "2018-08-16 20:13:00 -0400"},
    {"en_US", DT, "August 16, 2018 at 8:13:01" + nb + "PM EDT", "2018-08-16 20:13:01 -0400"},
    {"en_US", DT, "8/16/18, 8:13 PM", "2018-08-16 20:13:00 -0400"},
    {"en_US", DT, "Aug 16, 2018, 8:13:01 PM", "2018-08-16 20:13:01 -0400"},
    // ... then the date part read alone and the eight standard forms.
    {"en_US", DT, "2018-08-16 8:13 pm", "2018-08-16 20:13:00 -0400"},
    {"en_US", DT, "8/16/18 20:13", "2018-08-16 20:13:00 -0400"},
    {"en_US", DT, "16-Aug-2018 8:13:01 PM", "2018-08-16 20:13:01 -0400"},
    {"en_US", DT, "2018-8-16 20:13:01", "2018-08-16 20:13:01 -0400"},
    {"en_US", DT, "2018-8-16 8:13 PM +0000", "2018-08-16 16:13:00 -0400"},
    {"en_US", DT, "2018-8-16 20:13 -0700", "2018-08-16 23:13:00 -0400"},
    {"en_US", DT, "2018-8-16 8:13:01 PM +0000", "2018-08-16 16:13:01 -0400"},
    {"en_US", DT, "2018-8-16 20:13:01 +0000", "2018-08-16 16:13:01 -0400"},
    {"en_US", DT, "2018-08-16", "none"},
    {"en_US", DT, "Aug 16, 2018 20:13", "none"},
    {"en_US", DT, "tomorrow 8:13", "none"},
    {"en_US", DT, "2018-8-16 25:00", "none"},
    {"de_DE", DT, "16.08.18, 20:13", "2018-08-16 20:13:00 -0400"},
    {"de_DE", DT, "16. August 2018 um 20:13:01 MESZ", "2018-08-16 14:13:01 -0400"},
    {"de_DE", DT, "16.08.2018 20:13", "2018-08-16 20:13:00 -0400"},

    // The standard-date forms on their own take no other date.
    {"en_US", SD, "2018-8-16 20:13", "2018-08-16 20:13:00 -0400"},
    {"en_US", SD, "8/16/18 20:13", "none"},
};

TEST(DateReading, EveryFormOfEveryCascade) {
  for (const ReadCase& c : kReadCases) {
    const DateEnvironment env = environment(c.locale);
    DateFormatter formatter(env);
    EXPECT_EQ(plain(read(c.cascade, unicode(c.input), formatter), env), c.expected)
        << c.locale << " cascade " << static_cast<int>(c.cascade) << " \"" << c.input << "\"";
  }
}

TEST(DateReading, AZoneNameReadOnceDoesNotMoveLaterReadings) {
  const DateEnvironment env = environment("de_DE");
  DateFormatter formatter(env);
  EXPECT_EQ(plain(dateTimeFromString(unicode("16. August 2018 um 20:13:01 MESZ"), formatter), env),
            "2018-08-16 14:13:01 -0400");
  EXPECT_EQ(plain(dateTimeFromString(unicode("2018-8-16 20:13"), formatter), env), "2018-08-16 20:13:00 -0400");
  EXPECT_EQ(plain(timeFromString(unicode("20:13"), formatter), env), "2000-01-01 20:13:00 -0500");
}

TEST(DateReading, TwoDigitYearsFallInTheCenturyBeforeNow) {
  struct Case {
    double now;
    const char* input;
    const char* expected;
  };
  const Case cases[] = {
      {test::kNow2026, "8/16/18", "2018-08-16 00:00:00 -0400"},
      {test::kNow2026, "8/16/50", "1950-08-16 00:00:00 -0400"},
      {644241600000.0 /* 1990-06-01 */, "8/16/18", "1918-08-16 00:00:00 -0400"},
  };
  for (const Case& c : cases) {
    const DateEnvironment env = environment("en_US", c.now);
    DateFormatter formatter(env);
    EXPECT_EQ(plain(dateFromString(unicode(c.input), formatter), env), c.expected) << c.input;
  }
}

}  // namespace
}  // namespace quarlo
