/*
 * Formats one sample moment through ICU with fixed tables of styles and patterns, giving numbered
 * titles for four pop-ups. The caller's settings supply the current moment, the locale and the
 * zone; sampleMoment shifts that moment to the evening of the same local day, and items then
 * passes it with each table entry to sample. The two date lists share one table cut at different
 * lengths, and the two time lists are built alike. Nothing is kept between calls, so a changed
 * locale or zone shows up only when the lists are built again.
 */
#include "editor/ReformatFormatPopUps.h"

#include <unicode/calendar.h>
#include <unicode/datefmt.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/ucal.h>

#include <memory>

namespace quarlo {

namespace {

// A format of a pop-up item: a locale style, or an LDML pattern when `pattern` is set.
struct SampleFormat {
  icu::DateFormat::EStyle dateStyle;
  icu::DateFormat::EStyle timeStyle;
  const char* pattern;
};

constexpr icu::DateFormat::EStyle kNone = icu::DateFormat::kNone;
// The position in the table decides the tag: items numbers entries from 1, so "yyyy-MM-dd" is 4.
// Since tags are the stored format numbers, moving an entry changes what a stored number selects.
constexpr SampleFormat kDateFormats[] = {
    {icu::DateFormat::kShort, kNone, nullptr},  {icu::DateFormat::kMedium, kNone, nullptr},
    {icu::DateFormat::kLong, kNone, nullptr},   {kNone, kNone, "yyyy-MM-dd"},
    {kNone, kNone, "yyyy-MM-dd Z"},
};
constexpr SampleFormat kTimeFormats[] = {
    {kNone, icu::DateFormat::kShort, nullptr}, {kNone, icu::DateFormat::kMedium, nullptr},
    {kNone, icu::DateFormat::kLong, nullptr},  {kNone, kNone, "H:mm"},
    {kNone, kNone, "H:mm:ss"},                 {kNone, kNone, "H:mm Z"},
    {kNone, kNone, "H:mm:ss Z"},
};
// Works as a cut only while the entry with the zone stays last in kDateFormats.
constexpr std::size_t kDateTimeDateCount = 4;  // a date-time's date has no zone of its own

std::string sample(const SampleFormat& format, UDate moment, const icu::Locale& locale,
                   const icu::TimeZone& zone) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::DateFormat> formatter;
  if (format.pattern) {
    formatter = std::make_unique<icu::SimpleDateFormat>(icu::UnicodeString::fromUTF8(format.pattern), locale, status);
  } else {
    formatter.reset(icu::DateFormat::createDateTimeInstance(format.dateStyle, format.timeStyle, locale));
  }
  // The pattern constructor reports failure through `status`, the style factory by returning null,
  // so both are tested. Either failure gives an empty title.
  if (U_FAILURE(status) || !formatter) return std::string();
  // A new formatter uses ICU's default zone, which may differ from the one in the settings.
  formatter->setTimeZone(zone);
  icu::UnicodeString text;
  formatter->format(moment, text);
  std::string out;
  text.toUTF8String(out);
  return out;
}

/// Today at 20:13:01.000 in `zone`, today being the day `now` falls on there.
UDate sampleMoment(UDate now, const icu::Locale& locale, const icu::TimeZone& zone) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(zone, locale, status));
  if (U_FAILURE(status)) return now;
  // The time is set first so that the fields changed below belong to the local day. For example,
  // 02:00 UTC on 5 March is 21:00 on 4 March in New York, so the sample becomes 4 March, 20:13:01.
  calendar->setTime(now, status);
  calendar->set(UCAL_HOUR_OF_DAY, 20);
  calendar->set(UCAL_MINUTE, 13);
  calendar->set(UCAL_SECOND, 1);
  calendar->set(UCAL_MILLISECOND, 0);
  const UDate moment = calendar->getTime(status);
  return U_FAILURE(status) ? now : moment;
}

template <std::size_t N>
std::vector<PopUpItem> items(const SampleFormat (&formats)[N], std::size_t count, UDate moment,
                             const icu::Locale& locale, const icu::TimeZone& zone) {
  std::vector<PopUpItem> out;
  for (std::size_t i = 0; i < count && i < N; ++i) {
    // An entry that could not be formatted still takes its place with an empty title, so the tags
    // after it do not shift.
    out.push_back({static_cast<std::int64_t>(i + 1), sample(formats[i], moment, locale, zone)});
  }
  return out;
}

}  // namespace

FormatSampleSettings currentFormatSampleSettings() {
  FormatSampleSettings settings;
  settings.nowMilliseconds = icu::Calendar::getNow();
  settings.localeName = icu::Locale::getDefault().getName();
  std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createDefault());
  icu::UnicodeString id;
  zone->getID(id);
  id.toUTF8String(settings.timeZoneId);
  return settings;
}

ReformatFormatPopUpItems reformatFormatPopUpItems(const FormatSampleSettings& settings) {
  const icu::Locale locale(settings.localeName.c_str());
  // ICU answers an id it does not know with its unknown zone, which behaves like GMT, and not with
  // null.
  const std::unique_ptr<icu::TimeZone> zone(
      icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(settings.timeZoneId)));
  const UDate moment = sampleMoment(settings.nowMilliseconds, locale, *zone);
  constexpr std::size_t kAll = 99;
  return {items(kDateFormats, kAll, moment, locale, *zone),
          items(kDateFormats, kDateTimeDateCount, moment, locale, *zone),
          items(kTimeFormats, kAll, moment, locale, *zone),
          items(kTimeFormats, kAll, moment, locale, *zone)};
}

}  // namespace quarlo
