// The four reading cascades of Reformat Column: the input forms a date, a time or a
// date-time may take, tried in a fixed order on one formatter that is reconfigured for every
// attempt; the first form that reads the whole text wins. The cascades keep no state of
// their own (which of their forms a text's characters rule out, they keep on the formatter),
// so one formatter per cascade serves a whole run.
#pragma once

#include <cmath>
#include <optional>

#include <unicode/unistr.h>

#include "engine/DateFormatter.h"

namespace quarlo {

/// The cascades below with the point handed back as a plain number, NaN for none. The
/// cascades are inline wrappers of these, so that the optional is made in the caller's
/// registers: one handed back from a call is stored and loaded again in pieces, which stalls
/// the load on every value.
namespace cascadePoints {
DatePoint date(const icu::UnicodeString& text, DateFormatter& formatter);
DatePoint time(const icu::UnicodeString& text, DateFormatter& formatter);
DatePoint dateTime(const icu::UnicodeString& text, DateFormatter& formatter);
DatePoint standardDateTime(const icu::UnicodeString& text, DateFormatter& formatter);

inline std::optional<DatePoint> asOptional(DatePoint point) {
  return std::isnan(point) ? std::nullopt : std::optional<DatePoint>(point);
}
}  // namespace cascadePoints

/// `text` read as a date: "yyyy-M-d Z", the medium, short and long date styles,
/// "yyyy-M-d", "M/d/yyyy", "d-MMM-yyyy"; nullopt when no form reads all of it.
inline std::optional<DatePoint> dateFromString(const icu::UnicodeString& text, DateFormatter& formatter) {
  return cascadePoints::asOptional(cascadePoints::date(text, formatter));
}

/// `text` read as a time of day on the formatter's default day: "h:m a", "H:m", "h:m:s a",
/// "H:m:s", the same four with " Z", then the medium, short and long time styles.
inline std::optional<DatePoint> timeFromString(const icu::UnicodeString& text, DateFormatter& formatter) {
  return cascadePoints::asOptional(cascadePoints::time(text, formatter));
}

/// `text` read as a date and time: the nine pairs of date and time styles (short, medium,
/// long, date style first); else, when `text` has a blank, its part before the first blank
/// read as a date, written back as "yyyy-M-d" and the result read by
/// dateTimeFromStringWithStandardDate.
inline std::optional<DatePoint> dateTimeFromString(const icu::UnicodeString& text, DateFormatter& formatter) {
  return cascadePoints::asOptional(cascadePoints::dateTime(text, formatter));
}

/// `text`, whose date part is "yyyy-M-d", read with that date followed by "h:m a", "H:m",
/// "h:m:s a", "H:m:s", or the same four with " Z".
inline std::optional<DatePoint> dateTimeFromStringWithStandardDate(const icu::UnicodeString& text,
                                                                   DateFormatter& formatter) {
  return cascadePoints::asOptional(cascadePoints::standardDateTime(text, formatter));
}

}  // namespace quarlo
