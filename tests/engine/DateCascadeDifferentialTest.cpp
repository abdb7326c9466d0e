// The reformatter's dates, times and date-times against a reference that asks ICU for every
// step: each attempt of a cascade a strict parse of the whole text with that form's pattern,
// each result written by ICU. The reformatter passes over attempts by the text's characters,
// reads and writes number patterns from their digits and takes local time from the zone's
// offset span; whatever it passes over or works out itself must come out as ICU's steps give
// it: the same text, or the same failure and warning. The texts are of every shape the
// cascades meet (each locale's own styles, damaged, and the shapes of exports), in locales of
// other literals and digits, and in zones around every transition of their offsets: clocks
// set forward and back, a half hour of summer time, a day skipped.
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unicode/basictz.h>
#include <unicode/calendar.h>
#include <unicode/datefmt.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/tzrule.h>
#include <unicode/tztrans.h>

#include "DateTestSupport.h"
#include "support/RecordBuilders.h"
#include "engine/ValueReformatter.h"

namespace quarlo {
namespace {

using test::unicode;

icu::UnicodeString withPlainBlanks(icu::UnicodeString text) {
  text.findAndReplace(icu::UnicodeString(static_cast<UChar>(0x202F)), icu::UnicodeString(u' '));
  text.findAndReplace(icu::UnicodeString(static_cast<UChar>(0x00A0)), icu::UnicodeString(u' '));
  return text;
}

std::string utf8(const icu::UnicodeString& text) {
  std::string out;
  text.toUTF8String(out);
  return out;
}

// The cascades step by step, each step ICU's.
class ReferenceCascades {
 public:
  explicit ReferenceCascades(const DateEnvironment& env)
      : locale_(env.locale.c_str()), zone_(icu::TimeZone::createTimeZone(unicode(env.timeZone))) {
    UErrorCode status = U_ZERO_ERROR;
    format_ = std::make_unique<icu::SimpleDateFormat>(u"", locale_, status);
    format_->setLenient(false);
    format_->setTimeZone(*zone_);
    calendar_.reset(icu::Calendar::createInstance(zone_->clone(), locale_, status));
    calendar_->setLenient(false);
    std::unique_ptr<icu::Calendar> century(calendar_->clone());
    century->setTime(env.now, status);
    century->add(UCAL_YEAR, -80, status);
    format_->set2DigitYearStart(century->getTime(status), status);
    EXPECT_TRUE(U_SUCCESS(status));
    const auto icuStyle = [](int style) {
      return style == 0 ? icu::DateFormat::kNone : static_cast<icu::DateFormat::EStyle>(4 - style);
    };
    for (int date = 0; date <= 3; ++date) {
      for (int time = 0; time <= 3; ++time) {
        if (date == 0 && time == 0) continue;
        std::unique_ptr<icu::DateFormat> styled(
            icu::DateFormat::createDateTimeInstance(icuStyle(date), icuStyle(time), locale_));
        dynamic_cast<icu::SimpleDateFormat&>(*styled).toPattern(styles_[date * 4 + time]);
      }
    }
  }

  // The locale's pattern of a pair of styles (0 none, 1 short, 2 medium, 3 long).
  const icu::UnicodeString& stylePattern(int date, int time) const { return styles_[date * 4 + time]; }

  std::optional<UDate> read(const icu::UnicodeString& pattern, const icu::UnicodeString& text) {
    const icu::UnicodeString plainText = withPlainBlanks(text);
    calendar_->setTimeZone(*zone_);
    calendar_->clear();
    calendar_->set(2000, UCAL_JANUARY, 1, 0, 0, 0);
    icu::ParsePosition position(0);
    formatOf(withPlainBlanks(pattern)).parse(plainText, *calendar_, position);
    if (position.getErrorIndex() >= 0 || position.getIndex() != plainText.length()) return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    const UDate point = calendar_->getTime(status);
    return U_SUCCESS(status) ? std::optional<UDate>(point) : std::nullopt;
  }

  std::optional<UDate> firstOf(const std::vector<icu::UnicodeString>& patterns, const icu::UnicodeString& text) {
    for (const icu::UnicodeString& pattern : patterns) {
      if (pattern.isEmpty()) continue;
      if (const auto point = read(pattern, text)) return point;
    }
    return std::nullopt;
  }

  std::optional<UDate> date(const icu::UnicodeString& text) {
    return firstOf({u"yyyy-M-d Z", stylePattern(2, 0), stylePattern(1, 0), stylePattern(3, 0), u"yyyy-M-d",
                    u"M/d/yyyy", u"d-MMM-yyyy"},
                   text);
  }

  std::optional<UDate> time(const icu::UnicodeString& text) {
    return firstOf({u"h:m a", u"H:m", u"h:m:s a", u"H:m:s", u"h:m a Z", u"H:m Z", u"h:m:s a Z", u"H:m:s Z",
                    stylePattern(0, 2), stylePattern(0, 1), stylePattern(0, 3)},
                   text);
  }

  std::optional<UDate> dateTime(const icu::UnicodeString& text) {
    std::vector<icu::UnicodeString> pairs;
    for (int date = 1; date <= 3; ++date) {
      for (int time = 1; time <= 3; ++time) pairs.push_back(stylePattern(date, time));
    }
    if (const auto point = firstOf(pairs, text)) return point;
    const int blank = text.indexOf(u' ');
    if (blank < 0) return std::nullopt;
    const auto day = date(icu::UnicodeString(text, 0, blank));
    if (!day) return std::nullopt;
    icu::UnicodeString standard = write(*day, u"yyyy-M-d");
    standard.append(text, blank, text.length() - blank);
    return firstOf({u"yyyy-M-d h:m a", u"yyyy-M-d H:m", u"yyyy-M-d h:m:s a", u"yyyy-M-d H:m:s", u"yyyy-M-d h:m a Z",
                    u"yyyy-M-d H:m Z", u"yyyy-M-d h:m:s a Z", u"yyyy-M-d H:m:s Z"},
                   standard);
  }

  icu::UnicodeString write(UDate point, const icu::UnicodeString& pattern) {
    icu::UnicodeString out;
    formatOf(pattern).format(point, out);
    return out;
  }

 private:
  // A format of `pattern`, made once: applying a pattern costs more than a parse.
  icu::SimpleDateFormat& formatOf(const icu::UnicodeString& pattern) {
    std::unique_ptr<icu::SimpleDateFormat>& format = formats_[pattern];
    if (!format) {
      format.reset(dynamic_cast<icu::SimpleDateFormat*>(format_->clone()));
      format->applyPattern(pattern);
    }
    return *format;
  }

  icu::Locale locale_;
  std::unique_ptr<icu::TimeZone> zone_;
  std::unique_ptr<icu::SimpleDateFormat> format_;
  std::unique_ptr<icu::Calendar> calendar_;
  icu::UnicodeString styles_[16];
  std::map<icu::UnicodeString, std::unique_ptr<icu::SimpleDateFormat>> formats_;
};

// One reformat request and what the reference makes of a value for it.
struct Request {
  std::int64_t kind, format, timeFormat;
  const char* warning;
  std::optional<UDate> (ReferenceCascades::*read)(const icu::UnicodeString&);
  // The output pattern: a fixed one, or the locale's of a pair of styles.
  const char16_t* pattern;
  int dateStyle, timeStyle;
};

const Request kRequests[] = {
    {3, 4, 5, "Could not convert \"%s\" into a date time on line 7", &ReferenceCascades::dateTime,
     u"yyyy-MM-dd HH:mm:ss", 0, 0},
    {3, 5, 7, "Could not convert \"%s\" into a date time on line 7", &ReferenceCascades::dateTime,
     u"yyyy-MM-dd Z HH:mm:ss Z", 0, 0},
    {3, 1, 2, "Could not convert \"%s\" into a date time on line 7", &ReferenceCascades::dateTime, nullptr, 1, 2},
    {1, 4, 1, "Could not convert \"%s\" into a date on line 7", &ReferenceCascades::date, u"yyyy-MM-dd", 0, 0},
    {1, 1, 1, "Could not convert \"%s\" into a date on line 7", &ReferenceCascades::date, nullptr, 1, 0},
    {2, 7, 1, "Could not convert \"%s\" into a time on line 7", &ReferenceCascades::time, u"HH:mm:ss Z", 0, 0},
};

// Every request on every text, in one setting: the reformatter's text and warning against the
// reference's. The texts are free of white space at their ends, which the reformatter trims.
void expectSameAsReference(const DateEnvironment& env, const std::vector<std::string>& texts) {
  ValueReformatter reformatter(env);
  ReferenceCascades reference(env);
  for (const Request& request : kRequests) {
    const OperationRecord operation =
        testing::record(303, {{RecordKey::IntArg2, request.kind},
                              {RecordKey::IntArg3, request.format},
                              {RecordKey::IntArg4, request.timeFormat}});
    const icu::UnicodeString pattern =
        request.pattern != nullptr ? icu::UnicodeString(request.pattern) : reference.stylePattern(request.dateStyle, request.timeStyle);
    for (const std::string& text : texts) {
      std::string expected = text;
      std::optional<std::string> expectedWarning;
      if (const auto point = (reference.*request.read)(unicode(text))) {
        expected = utf8(reference.write(*point, pattern));
      } else {
        expectedWarning = std::string(request.warning).replace(std::string(request.warning).find("%s"), 2, text);
      }
      std::optional<std::string> warning;
      ASSERT_EQ(reformatter.reformat(text, operation, 7, warning), expected)
          << env.locale << " " << env.timeZone << " kind " << request.kind << " \"" << text << "\"";
      ASSERT_EQ(warning, expectedWarning) << env.locale << " " << env.timeZone << " \"" << text << "\"";
    }
  }
}

// A wall time in the zone's terms, written in one of the shapes exports use.
std::string wallText(UDate localMillis, const char16_t* pattern) {
  UErrorCode status = U_ZERO_ERROR;
  icu::SimpleDateFormat format(pattern, icu::Locale("en_US"), status);
  format.adoptTimeZone(icu::TimeZone::createTimeZone(u"Etc/GMT"));
  icu::UnicodeString out;
  format.format(localMillis, out);
  return utf8(out);
}

TEST(DateCascadeDifferential, AroundEveryTransitionOfTheZone) {
  struct Zone {
    const char* id;
    double from, to;  // the transitions looked at, in milliseconds since 1970
  };
  // New York and London set their clocks an hour forward and back, Lord Howe half an hour;
  // Kolkata moved its offset in the 1940s and keeps one since; Apia skipped 30 December 2011
  // and kept summer time around it.
  const Zone zones[] = {{"UTC", -1e12, 2e12},
                        {"America/New_York", 1.5e12, 1.75e12},
                        {"Europe/London", -1e11, 1e11},
                        {"Australia/Lord_Howe", 1.6e12, 1.75e12},
                        {"Asia/Kolkata", -1e12, 2e12},
                        {"Pacific/Apia", 1.28e12, 1.65e12}};
  constexpr double kMinute = 60'000.0, kHour = 60 * kMinute, kDay = 24 * kHour;
  const double offsets[] = {-2 * kDay - kHour, -kDay, -2 * kHour, -kHour, -30 * kMinute, -1000.0, 0.0,
                            1000.0,           30 * kMinute, kHour, 2 * kHour, kDay, 2 * kDay + kHour};
  for (const Zone& zone : zones) {
    std::unique_ptr<icu::TimeZone> icuZone(icu::TimeZone::createTimeZone(zone.id));
    auto& basic = dynamic_cast<icu::BasicTimeZone&>(*icuZone);
    // Wall times on both sides of each transition, in the offsets before and after it; for a
    // zone without transitions, days through the years.
    std::vector<std::string> texts;
    const auto addAround = [&](UDate moment, double offset) {
      for (const double delta : offsets) {
        const UDate local = moment + offset + delta;
        texts.push_back(wallText(local, u"yyyy-MM-dd HH:mm:ss"));
        texts.push_back(wallText(local, u"yyyy-M-d H:m"));
        texts.push_back(wallText(local, u"yyyy-MM-dd"));
      }
    };
    icu::TimeZoneTransition transition;
    std::size_t transitions = 0;
    for (UDate at = zone.from; basic.getNextTransition(at, false, transition) && transition.getTime() < zone.to;
         at = transition.getTime()) {
      addAround(transition.getTime(), transition.getFrom()->getRawOffset() + transition.getFrom()->getDSTSavings());
      addAround(transition.getTime(), transition.getTo()->getRawOffset() + transition.getTo()->getDSTSavings());
      ++transitions;
    }
    if (transitions == 0) {
      for (UDate at = zone.from; at < zone.to; at += 397 * kDay) addAround(at, 0);
    }
    // In no order, so that the spans of the zone's offset kept for reading and writing are
    // asked far from the last one as often as close to it.
    std::shuffle(texts.begin(), texts.end(), std::mt19937(20261219));
    SCOPED_TRACE(std::string(zone.id) + ", " + std::to_string(transitions) + " transitions");
    expectSameAsReference(DateEnvironment{"en_US", zone.id, test::kNow2026}, texts);
  }
}

TEST(DateCascadeDifferential, EveryShapeInLocalesOfOtherLiteralsAndDigits) {
  const std::vector<std::string> exportShapes = {
      "2021-05-18 01:21:37", "2021-05-18T01:21:37", "2021-05-18  01:21:37", "2021-05-18\t01:21:37",
      "2021-5-18 1:21 PM",   "2021-05-18 01:21:37 +0200", "2021-05-18 01:21:37Z", "2021-05-18 1:21:37 am",
      "18/05/2021 01:21",    "05/18/2021 01:21:37", "18.05.2021, 01:21", "18.05.21 01:21",
      "2021/05/18 1:21:37",  "2021年5月18日 1:21", "18 mai 2021 à 01:21", "18-May-2021 01:21",
      "May 18, 2021, 1:21 AM", "1:21 AM", "01:21", "01:21:37", "1:21:37 PM -0500", "25:00",
      "2021-02-29 10:00:00", "0001-01-01 00:00:00", "12345-01-01 00:00:00", "99-1-1 1:1",
      "\xD9\xA2\xD9\xA0\xD9\xA2\xD9\xA1-\xD9\xA0\xD9\xA5-\xD9\xA1\xD9\xA8 \xD9\xA0\xD9\xA1:\xD9\xA2\xD9\xA1",
      "2021-05-18 01:21:37\xE2\x80\xAF" "PM", "tomorrow", "2021-05-18 later", "-", "1",
      // ASCII texts are widened to UTF-16 without the converter up to 64 bytes: both sides of
      // that length, and a bad byte, which only the converter replaces.
      "2021-05-18" + std::string(46, ' ') + "01:21:37", "2021-05-18" + std::string(47, ' ') + "01:21:37",
      "2021-05-18 01:21:37\xFF", "2021-05-18\xC3 01:21:37"};
  // A column of time stamps, each distinct, in shapes that differ from each other in their
  // letters, their blanks or their marks as well as their digits: what a cascade remembers of
  // one text's attempts must never be taken for another's that holds other such characters.
  std::vector<std::string> timeStamps;
  std::mt19937 random(20261219);
  std::uniform_real_distribution<double> localMillis(1.0e12, 1.7e12);
  for (int i = 0; i < 30; ++i) {
    const UDate local = std::floor(localMillis(random) / 1000) * 1000;
    for (const char16_t* shape : {u"yyyy-MM-dd HH:mm:ss", u"yyyy-MM-dd hh:mm a", u"yyyy-MM-dd hh:mm:ss",
                                  u"yyyy-MM-ddHH:mm:ss", u"yyyy-MM-dd HH:mm:ss 'x'", u"yyyy-M-d, H:mm",
                                  u"M/d/yy, h:mm a", u"dd.MM.yy HH:mm"}) {
      timeStamps.push_back(wallText(local, shape));
    }
  }
  const UDate moments[] = {test::kMoment2018, 1621300897000.0 /* 2021-05-18 01:21:37 UTC */,
                           1583649000000.0 /* 2020-03-08 02:30 EST */};
  // Swedish styles are number patterns, read and written without ICU; Persian ones have
  // digits of their own and another calendar.
  for (const char* locale : {"en_US", "en_GB", "de_DE", "fr_FR", "ja_JP", "ar_EG", "sv_SE", "fa_IR"}) {
    for (const char* zone : {"UTC", "America/New_York", "Australia/Lord_Howe"}) {
      const DateEnvironment env{locale, zone, test::kNow2026};
      ReferenceCascades reference(env);
      std::vector<std::string> texts = exportShapes;
      texts.insert(texts.end(), timeStamps.begin(), timeStamps.end());
      // The locale's own styles, as it writes them and with one character taken out or one
      // separator put in its place: what the literal tests pass over lies next to what reads.
      for (int date = 0; date <= 3; ++date) {
        for (int time = 0; time <= 3; ++time) {
          if (date == 0 && time == 0) continue;
          for (const UDate moment : moments) {
            const icu::UnicodeString written = reference.write(moment, reference.stylePattern(date, time));
            texts.push_back(utf8(written));
            for (int32_t at = 1; at + 1 < written.length(); at += 3) {
              icu::UnicodeString removed(written);
              texts.push_back(utf8(removed.remove(at, 1)));
              icu::UnicodeString replaced(written);
              texts.push_back(utf8(replaced.setCharAt(at, at % 2 ? u'-' : u' ')));
            }
          }
        }
      }
      SCOPED_TRACE(std::string(locale) + " " + zone);
      expectSameAsReference(env, texts);
    }
  }
}

// Points written with number patterns where the zone's offset changes, to the millisecond.
TEST(DateCascadeDifferential, NumbersWrittenAtTransitionsAsIcuWritesThem) {
  for (const char* zoneId : {"America/New_York", "Europe/London", "Australia/Lord_Howe", "Pacific/Apia", "Asia/Kolkata"}) {
    const DateEnvironment env{"en_US", zoneId, test::kNow2026};
    DateFormatter formatter(env);
    formatter.setPattern(u"yyyy-MM-dd HH:mm:ss");
    ReferenceCascades reference(env);
    std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone(zoneId));
    icu::TimeZoneTransition transition;
    for (UDate at = -2e12; dynamic_cast<icu::BasicTimeZone&>(*zone).getNextTransition(at, false, transition) &&
                           transition.getTime() < 2e12;
         at = transition.getTime()) {
      for (const double delta : {-86'400'000.0, -1000.0, -1.0, 0.0, 1.0, 999.0, 1000.0, 3'600'000.0}) {
        const UDate point = transition.getTime() + delta;
        ASSERT_EQ(formatter.format(point), utf8(reference.write(point, u"yyyy-MM-dd HH:mm:ss"))) << zoneId << " " << point;
      }
    }
  }
}

}  // namespace
}  // namespace quarlo
