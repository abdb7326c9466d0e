#include "engine/DateReading.h"

#include <initializer_list>

namespace quarlo {
namespace {

using Style = DateFormatter::Style;

// One attempt of a cascade: a pair of styles, or a pattern when `pattern` is set.
struct Form {
  Style dateStyle;
  Style timeStyle;
  const char16_t* pattern;
};

constexpr Form styles(Style dateStyle, Style timeStyle) { return {dateStyle, timeStyle, nullptr}; }
constexpr Form pattern(const char16_t* text) { return {DateFormatter::None, DateFormatter::None, text}; }

std::optional<DatePoint> firstReading(const icu::UnicodeString& text, DateFormatter& formatter,
                                      std::initializer_list<Form> forms) {
  const ReadableText readable(text);
  for (const Form& form : forms) {
    if (form.pattern != nullptr) {
      formatter.setFixedPattern(form.pattern);
    } else {
      formatter.setStyles(form.dateStyle, form.timeStyle);
    }
    if (auto point = formatter.parse(readable)) return point;
  }
  return std::nullopt;
}

constexpr Style kShort = DateFormatter::Short;
constexpr Style kMedium = DateFormatter::Medium;
constexpr Style kLong = DateFormatter::Long;
constexpr Style kNone = DateFormatter::None;

}  // namespace

std::optional<DatePoint> dateFromString(const icu::UnicodeString& text, DateFormatter& formatter) {
  return firstReading(text, formatter,
                      {pattern(u"yyyy-M-d Z"),
                       styles(kMedium, kNone),
                       styles(kShort, kNone),
                       styles(kLong, kNone),
                       pattern(u"yyyy-M-d"),
                       pattern(u"M/d/yyyy"),
                       pattern(u"d-MMM-yyyy")});
}

std::optional<DatePoint> timeFromString(const icu::UnicodeString& text, DateFormatter& formatter) {
  return firstReading(text, formatter,
                      {pattern(u"h:m a"),
                       pattern(u"H:m"),
                       pattern(u"h:m:s a"),
                       pattern(u"H:m:s"),
                       pattern(u"h:m a Z"),
                       pattern(u"H:m Z"),
                       pattern(u"h:m:s a Z"),
                       pattern(u"H:m:s Z"),
                       styles(kNone, kMedium),
                       styles(kNone, kShort),
                       styles(kNone, kLong)});
}

std::optional<DatePoint> dateTimeFromString(const icu::UnicodeString& text, DateFormatter& formatter) {
  if (auto point = firstReading(text, formatter,
                                {styles(kShort, kShort),
                                 styles(kShort, kMedium),
                                 styles(kShort, kLong),
                                 styles(kMedium, kShort),
                                 styles(kMedium, kMedium),
                                 styles(kMedium, kLong),
                                 styles(kLong, kShort),
                                 styles(kLong, kMedium),
                                 styles(kLong, kLong)})) {
    return point;
  }
  // Splitting at every blank and joining the parts with single blanks again gives back the
  // text, so only the part before the first blank changes.
  const int blank = text.indexOf(u' ');
  if (blank < 0) return std::nullopt;
  // Every attempt sets the whole configuration, so reading the date part on this same
  // formatter gives what a new formatter would.
  const auto date = dateFromString(icu::UnicodeString(text, 0, blank), formatter);
  if (!date) return std::nullopt;
  formatter.setFixedPattern(u"yyyy-M-d");
  icu::UnicodeString standard;
  formatter.format(*date, standard);
  standard.append(text, blank, text.length() - blank);
  return dateTimeFromStringWithStandardDate(standard, formatter);
}

std::optional<DatePoint> dateTimeFromStringWithStandardDate(const icu::UnicodeString& text,
                                                            DateFormatter& formatter) {
  return firstReading(text, formatter,
                      {pattern(u"yyyy-M-d h:m a"),
                       pattern(u"yyyy-M-d H:m"),
                       pattern(u"yyyy-M-d h:m:s a"),
                       pattern(u"yyyy-M-d H:m:s"),
                       pattern(u"yyyy-M-d h:m a Z"),
                       pattern(u"yyyy-M-d H:m Z"),
                       pattern(u"yyyy-M-d h:m:s a Z"),
                       pattern(u"yyyy-M-d H:m:s Z")});
}

}  // namespace quarlo
