// Pinned settings for the date tests: the locale, the time zone and "now" are fixed so that
// every expected text below is the same on every machine and every day.
#pragma once

#include <optional>
#include <string>

#include <unicode/unistr.h>

#include "engine/DateEnvironment.h"
#include "engine/DateFormatter.h"

namespace quarlo::test {

inline constexpr double kNow2026 = 1786845600000.0;     // 2026-08-16 02:00 UTC, the 15th in New York
inline constexpr double kMoment2018 = 1534464781000.0;  // 2018-08-16 20:13:01 EDT

inline DateEnvironment environment(const char* locale, double now = kNow2026) {
  return DateEnvironment{locale, "America/New_York", now};
}

inline icu::UnicodeString unicode(const std::string& utf8) { return icu::UnicodeString::fromUTF8(utf8); }

/// A point in time written in one unambiguous form, or "none" for no point.
inline std::string plain(const std::optional<DatePoint>& point, const DateEnvironment& env) {
  if (!point) return "none";
  DateFormatter out(env);
  out.setPattern(u"yyyy-MM-dd HH:mm:ss Z");
  return out.format(*point);
}

}  // namespace quarlo::test
