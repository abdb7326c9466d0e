// The locale, time zone and clock that date reading and writing use. They are passed in as
// values rather than read from ICU's process-wide defaults at each use, so that a run, the
// reformat menus and the tests agree on one setting and tests can pin all three.
#pragma once

#include <string>
#include <string_view>

namespace quarlo {

struct DateEnvironment {
  std::string locale;    // ICU locale id, e.g. "en_US" or "de_DE"
  std::string timeZone;  // zone id, e.g. "America/New_York"
  double now = 0;        // the current moment, milliseconds since 1970-01-01 UTC

  /// The process's settings: ICU's default locale, the default time zone (from TZ) and the
  /// clock. Call initializeLocaleFromEnvironment() once at start so the locale is the user's.
  static DateEnvironment current();
};

/// The ICU locale id for a POSIX locale name: "de_DE.UTF-8" gives "de_DE", "C" and "POSIX"
/// give "en_US_POSIX"; the codeset and any "@modifier" are dropped. Empty for an empty name.
std::string localeIdFromPosixName(std::string_view name);

/// Makes the user's locale ICU's default locale: the first non-empty of LC_ALL, LC_TIME and
/// LANG, as the C library chooses the locale of dates. ICU on its own would read LC_MESSAGES.
/// With none set, ICU's default stays. Call once at program start, before any thread runs.
void initializeLocaleFromEnvironment();

}  // namespace quarlo
