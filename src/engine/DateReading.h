// The four reading cascades of Reformat Column: the input forms a date, a time or a
// date-time may take, tried in a fixed order on one formatter that is reconfigured for every
// attempt; the first form that reads the whole text wins. The cascades keep no state of
// their own (which of their forms a text's characters rule out, they keep on the formatter),
// so one formatter per cascade serves a whole run.
#pragma once

#include <optional>

#include <unicode/unistr.h>

#include "engine/DateFormatter.h"

namespace quarlo {

/// `text` read as a date: "yyyy-M-d Z", the medium, short and long date styles,
/// "yyyy-M-d", "M/d/yyyy", "d-MMM-yyyy"; nullopt when no form reads all of it.
std::optional<DatePoint> dateFromString(const icu::UnicodeString& text, DateFormatter& formatter);

/// `text` read as a time of day on the formatter's default day: "h:m a", "H:m", "h:m:s a",
/// "H:m:s", the same four with " Z", then the medium, short and long time styles.
std::optional<DatePoint> timeFromString(const icu::UnicodeString& text, DateFormatter& formatter);

/// `text` read as a date and time: the nine pairs of date and time styles (short, medium,
/// long, date style first); else, when `text` has a blank, its part before the first blank
/// read as a date, written back as "yyyy-M-d" and the result read by
/// dateTimeFromStringWithStandardDate.
std::optional<DatePoint> dateTimeFromString(const icu::UnicodeString& text, DateFormatter& formatter);

/// `text`, whose date part is "yyyy-M-d", read with that date followed by "h:m a", "H:m",
/// "h:m:s a", "H:m:s", or the same four with " Z".
std::optional<DatePoint> dateTimeFromStringWithStandardDate(const icu::UnicodeString& text,
                                                            DateFormatter& formatter);

}  // namespace quarlo
