// The reading cascades: every input form of each, in two locales, read on one formatter per
// case and written back in one unambiguous form; "none" where no form reads the whole text.
#include "engine/DateReading.h"

#include <gtest/gtest.h>
#include <unicode/calendar.h>
#include <unicode/smpdtfmt.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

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

// Dates and times of numbers only, read with a pattern of number fields, are read without
// ICU's parse where the digits can mean nothing else, and refused without it where the text
// goes on past the pattern; a text without letters is refused where AM or PM must be read.
// Every text, valid or not, must read as ICU's own strict parse of the whole text reads it: at
// midnights and hours a clock change skips, with Arabic digits, with two-digit and five-digit
// years, and in the Buddhist and Hebrew calendars.
TEST(DateReading, NumbersReadAsIcuReadsThem) {
  struct Setting {
    const char* locale;
    const char* zone;
  };
  const Setting settings[] = {{"en_US", "America/New_York"}, {"de_DE", "Europe/Berlin"},
                              {"pt_BR", "America/Sao_Paulo"}, {"th_TH", "Asia/Bangkok"},
                              {"ar_EG", "Africa/Cairo"}, {"he_IL@calendar=hebrew", "Asia/Jerusalem"}};
  const char16_t* const patterns[] = {u"yyyy-M-d", u"yyyy-MM-dd", u"M/d/yyyy", u"H:m", u"H:m:s", u"HH:mm:ss",
                                      u"yyyy-M-d H:m", u"yyyy-M-d H:m:s", u"h:m a", u"yyyy-M-d h:m:s a",
                                      u"M/d/yy, h:mm a", u"y-M-d", u"yy-M-d", u"d.M.yyyy HH:mm"};
  // Texts of the shapes these patterns read, with fields in range and out of it, other
  // separators and what may follow a text; drawn at random, the same every run.
  const std::vector<std::string> years = {"1", "99", "0001", "1582", "2016", "2020", "9999", "12345"};
  const std::vector<std::string> months = {"0", "1", "03", "11", "12", "13", "\xD9\xA0\xD9\xA4"};
  const std::vector<std::string> days = {"0", "1", "08", "29", "30", "31", "32"};
  const std::vector<std::string> hours = {"0", "00", "1", "02", "12", "13", "23", "24"};
  const std::vector<std::string> minutes = {"0", "30", "59", "60", "\xD9\xA7"};
  const std::vector<std::string> tails = {"", "", "", ":00", " ", "x", ".5", "\xD9\xA7", " PM", "Z", "/1"};
  std::mt19937 random(20261219);
  const auto pick = [&random](const std::vector<std::string>& from) {
    return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(random)];
  };
  std::vector<std::string> texts = {"2020-3-8 2:30", "2020-03-08 02:30:00", "2020-11-1 1:30", "2016-10-16 0:0",
                                    "2016-10-16", "2018-02-30", "2016-2-29 23:59:59", "10/16/2016"};
  for (int i = 0; i < 3000; ++i) {
    const std::string separator = i % 5 == 0 ? "/" : "-";
    const std::string date = pick(years) + separator + pick(months) + separator + pick(days);
    std::string time = pick(hours) + ":" + pick(minutes);
    if (i % 2 == 0) time.append(":").append(pick(minutes));
    const std::string shape[] = {date, time, date + " " + time, pick(months) + "/" + pick(days) + "/" + pick(years)};
    texts.push_back(shape[i % 4] + pick(tails));
  }
  for (const Setting& setting : settings) {
    const DateEnvironment env{setting.locale, setting.zone, test::kNow2026};
    DateFormatter formatter(env);
    // ICU's strict parse of the whole text, from the same default day and century.
    const icu::Locale locale(setting.locale);
    std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone(setting.zone));
    UErrorCode status = U_ZERO_ERROR;
    icu::SimpleDateFormat icuFormat(u"", locale, status);
    icuFormat.setLenient(false);
    icuFormat.setTimeZone(*zone);
    std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(zone->clone(), locale, status));
    calendar->setLenient(false);
    std::unique_ptr<icu::Calendar> century(calendar->clone());
    century->setTime(test::kNow2026, status);
    century->add(UCAL_YEAR, -80, status);
    icuFormat.set2DigitYearStart(century->getTime(status), status);
    ASSERT_TRUE(U_SUCCESS(status));
    const auto icuRead = [&](const icu::UnicodeString& text) -> std::optional<DatePoint> {
      calendar->clear();
      calendar->set(2000, UCAL_JANUARY, 1, 0, 0, 0);
      icu::ParsePosition position(0);
      icuFormat.parse(text, *calendar, position);
      if (position.getErrorIndex() >= 0 || position.getIndex() != text.length()) return std::nullopt;
      UErrorCode getStatus = U_ZERO_ERROR;
      const DatePoint point = calendar->getTime(getStatus);
      return U_SUCCESS(getStatus) ? std::optional<DatePoint>(point) : std::nullopt;
    };
    for (const char16_t* pattern : patterns) {
      formatter.setPattern(icu::UnicodeString(pattern));
      icuFormat.applyPattern(icu::UnicodeString(pattern));
      for (const std::string& text : texts) {
        const icu::UnicodeString unicodeText = unicode(text);
        std::string shownPattern;
        icu::UnicodeString(pattern).toUTF8String(shownPattern);
        ASSERT_EQ(formatter.parse(unicodeText), icuRead(unicodeText))
            << setting.locale << " " << shownPattern << " \"" << text << "\"";
      }
    }
  }
}

}  // namespace
}  // namespace quarlo
