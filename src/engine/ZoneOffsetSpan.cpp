#include "engine/ZoneOffsetSpan.h"

#include <cmath>
#include <limits>

#include <unicode/tztrans.h>

namespace quarlo {
namespace {

constexpr double kDay = 86'400'000.0;
// More than any two offsets of a zone differ by (-12 to +14 hours).
constexpr double kMargin = 2 * kDay;

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's days_from_civil).
constexpr std::int64_t daysFromCivil(std::int64_t year, std::int64_t month, std::int64_t day) {
  year -= month <= 2 ? 1 : 0;
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const std::int64_t yearOfEra = year - era * 400;
  const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

// The inverse of daysFromCivil, for days from 0000-03-01 on.
void civilFromDays(std::int64_t days, LocalFields& fields) {
  days += 719468;
  const std::int64_t era = days / 146097;
  const std::int64_t dayOfEra = days - era * 146097;
  const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const std::int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;  // from March
  const std::int64_t month = shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9;
  fields.year = static_cast<std::int32_t>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
  fields.month = static_cast<std::int32_t>(month);
  fields.day = static_cast<std::int32_t>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
}

bool isLeapYear(std::int32_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

std::int32_t daysInMonth(std::int32_t year, std::int32_t month) {
  static constexpr std::int32_t kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

constexpr double kFirstDay = static_cast<double>(daysFromCivil(1583, 1, 1));
constexpr double kLastDay = static_cast<double>(daysFromCivil(9999, 12, 31));

}  // namespace

ZoneOffsetSpan::ZoneOffsetSpan(const icu::TimeZone& zone) : zone_(dynamic_cast<const icu::BasicTimeZone*>(&zone)) {}

bool ZoneOffsetSpan::pointOf(const LocalFields& fields, UDate& point) {
  if (zone_ == nullptr || fields.year < 1583 || fields.year > 9999 || fields.month < 1 || fields.month > 12 ||
      fields.day < 1 || fields.day > daysInMonth(fields.year, fields.month)) {
    return false;
  }
  const std::int64_t days = daysFromCivil(fields.year, fields.month, fields.day);
  const double local = static_cast<double>(days) * kDay +
                       ((fields.hour * 60.0 + fields.minute) * 60.0 + fields.second) * 1000.0;
  // Any span of the zone will do to ask: the point lies well inside it, or ICU decides. The
  // one kept for the local day's month of 32 days is likely the one, and is found from the
  // day without a division.
  Span& span = spans_[static_cast<std::size_t>(days >> 5) & (kSpans - 1)];
  const auto inside = [&span](UDate at) { return at >= span.start + kMargin && at < span.end - kMargin; };
  UDate found = local - span.offset;
  if (!inside(found)) {
    // The span at this wall time in the offset the kept span has: right unless the offset
    // changes nearby, which the second test catches.
    moveTo(span, found);
    found = local - span.offset;
    if (!inside(found)) return false;
  }
  lastPoint_ = found;
  lastFields_ = fields;
  point = found;
  return true;
}

bool ZoneOffsetSpan::computedFieldsOf(UDate point, LocalFields& fields) {
  if (zone_ == nullptr || !std::isfinite(point)) return false;
  Span& span = spanNear(point);
  if (!span.holds(point)) {
    moveTo(span, point);
    if (!span.holds(point)) return false;
  }
  // In whole milliseconds, as the calendar counts them, and in integers from there on.
  const double local = std::floor(point + span.offset);
  if (local < kFirstDay * kDay || local >= (kLastDay + 1) * kDay) return false;
  const auto millis = static_cast<std::int64_t>(local);
  constexpr std::int64_t kMillisOfDay = 86'400'000;
  // Floor division: days before 1970 are negative.
  const std::int64_t days = millis >= 0 ? millis / kMillisOfDay : (millis - kMillisOfDay + 1) / kMillisOfDay;
  civilFromDays(days, fields);
  const auto secondsOfDay = static_cast<std::int32_t>((millis - days * kMillisOfDay) / 1000);
  fields.hour = secondsOfDay / 3600;
  fields.minute = secondsOfDay / 60 % 60;
  fields.second = secondsOfDay % 60;
  return true;
}

ZoneOffsetSpan::Span& ZoneOffsetSpan::spanNear(UDate point) {
  const double month = std::floor(point / (32 * kDay));
  if (!std::isfinite(month)) return spans_[0];
  return spans_[static_cast<std::size_t>(static_cast<std::int64_t>(month)) & (kSpans - 1)];
}

void ZoneOffsetSpan::moveTo(Span& span, UDate point) const {
  span = Span{};
  if (!std::isfinite(point)) return;
  UErrorCode status = U_ZERO_ERROR;
  std::int32_t raw = 0;
  std::int32_t dst = 0;
  zone_->getOffset(point, false, raw, dst, status);
  if (U_FAILURE(status)) return;
  icu::TimeZoneTransition transition;
  span.start = zone_->getPreviousTransition(point, true, transition) ? transition.getTime()
                                                                    : -std::numeric_limits<double>::infinity();
  span.end = zone_->getNextTransition(point, false, transition) ? transition.getTime()
                                                               : std::numeric_limits<double>::infinity();
  span.offset = static_cast<double>(raw) + dst;
}

}  // namespace quarlo
