/*
 * Translates date and time format numbers into settings on a DateFormatter and writes one fixed
 * moment in each format for the menus. Numbers 1 to 3 select a locale style; the rest select a
 * pattern. The date and time parts are set by separate calls on the same formatter, and the time
 * call builds on what the formatter already holds. A date pattern replaces the whole pattern, so
 * the date must be configured before the time.
 */
#include "engine/DateWriting.h"

#include <memory>

#include <unicode/calendar.h>
#include <unicode/timezone.h>

namespace quarlo {
namespace {

// The cast relies on the Style values 1 to 3 being the short, medium and long styles. An empty
// result sends both callers on to a pattern.
std::optional<DateFormatter::Style> styleOfFormat(std::optional<std::int64_t> formatNumber) {
  if (formatNumber && *formatNumber >= 1 && *formatNumber <= 3) {
    return static_cast<DateFormatter::Style>(*formatNumber);
  }
  return std::nullopt;
}

icu::UnicodeString timePattern(std::optional<std::int64_t> formatNumber) {
  switch (formatNumber.value_or(0)) {
    case 4: return u"HH:mm";
    case 5: return u"HH:mm:ss";
    case 6: return u"HH:mm Z";
    default: return u"HH:mm:ss Z";
  }
}

// The formatter's pattern, then one blank and `timePart`; `timePart` alone when the
// formatter has no pattern yet.
void appendTimePattern(DateFormatter& formatter, const icu::UnicodeString& timePart) {
  if (formatter.pattern().isEmpty()) {
    formatter.setPattern(timePart);
    return;
  }
  icu::UnicodeString joined(formatter.pattern());
  joined.append(u' ').append(timePart);
  formatter.setPattern(joined);
}

// Today at 20:13:01 in the environment's time zone.
DatePoint sampleMoment(const DateEnvironment& environment) {
  UErrorCode status = U_ZERO_ERROR;
  // The calendar takes ownership of the zone, so the zone is not freed here.
  std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(
      icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(environment.timeZone)),
      icu::Locale(environment.locale.c_str()), status));
  calendar->setTime(environment.now, status);
  // Only the clock fields change, so the day stays that of now in the environment's zone; hour 20
  // makes 12-hour and 24-hour labels differ.
  calendar->set(UCAL_HOUR_OF_DAY, 20);
  calendar->set(UCAL_MINUTE, 13);
  calendar->set(UCAL_SECOND, 1);
  calendar->set(UCAL_MILLISECOND, 0);
  return calendar->getTime(status);
}

}  // namespace

void configureDateFormatter(DateFormatter& formatter, std::optional<std::int64_t> formatNumber) {
  if (const auto style = styleOfFormat(formatNumber)) {
    formatter.setStyles(*style, formatter.timeStyle());
    return;
  }
  formatter.setPattern(formatNumber == 4 ? u"yyyy-MM-dd" : u"yyyy-MM-dd Z");
}

void configureTimeFormatter(DateFormatter& formatter, std::optional<std::int64_t> formatNumber) {
  const auto style = styleOfFormat(formatNumber);
  if (!style) {
    appendTimePattern(formatter, timePattern(formatNumber));
    return;
  }
  // Setting styles here would discard the date pattern. A formatter that holds styles skips this
  // branch, and the locale joins the two below.
  if (formatter.hasCustomPattern() && !formatter.pattern().isEmpty()) {
    // A date pattern keeps its place and the locale's pattern of the time style follows it.
    const icu::UnicodeString timePart(formatter.stylePattern(DateFormatter::None, *style));
    appendTimePattern(formatter, timePart);
    return;
  }
  formatter.setStyles(formatter.dateStyle(), *style);
}

std::vector<std::string> dateFormatMenuSamples(const DateEnvironment& environment) {
  const DatePoint moment = sampleMoment(environment);
  std::vector<std::string> samples;
  for (std::int64_t format = 1; format <= 5; ++format) {
    // A new formatter for each format, since the style formats keep whatever time style the
    // formatter holds.
    DateFormatter formatter(environment);
    configureDateFormatter(formatter, format);
    samples.push_back(formatter.format(moment));
  }
  return samples;
}

std::vector<std::string> timeFormatMenuSamples(const DateEnvironment& environment) {
  const DatePoint moment = sampleMoment(environment);
  std::vector<std::string> samples;
  DateFormatter formatter(environment);
  for (const auto style : {DateFormatter::Short, DateFormatter::Medium, DateFormatter::Long}) {
    formatter.setStyles(DateFormatter::None, style);
    samples.push_back(formatter.format(moment));
  }
  // The menus show hours without a leading zero, unlike the patterns written on output.
  for (const char16_t* pattern : {u"H:mm", u"H:mm:ss", u"H:mm Z", u"H:mm:ss Z"}) {
    formatter.setPattern(icu::UnicodeString(pattern));
    samples.push_back(formatter.format(moment));
  }
  return samples;
}

}  // namespace quarlo
