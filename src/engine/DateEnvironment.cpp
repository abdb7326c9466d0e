/*
 * Copies ICU's default locale and time zone and the current time into plain values; a snapshot
 * taken before the locale is initialized from the environment keeps the earlier default.
 */
#include "engine/DateEnvironment.h"

#include <cstdlib>
#include <memory>

#include <unicode/calendar.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>

namespace quarlo {

DateEnvironment DateEnvironment::current() {
  DateEnvironment environment;
  environment.locale = icu::Locale::getDefault().getName();
  std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createDefault());
  icu::UnicodeString id;
  zone->getID(id);
  id.toUTF8String(environment.timeZone);
  environment.now = icu::Calendar::getNow();
  return environment;
}

std::string localeIdFromPosixName(std::string_view name) {
  // Cutting comes before the comparison, so "C.UTF-8" also becomes "en_US_POSIX"; with neither
  // mark present, npos keeps the whole name.
  const std::string_view base = name.substr(0, name.find_first_of(".@"));
  if (base == "C" || base == "POSIX") return "en_US_POSIX";
  return std::string(base);
}

void initializeLocaleFromEnvironment() {
  for (const char* variable : {"LC_ALL", "LC_TIME", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value == nullptr || *value == '\0') continue;
    const std::string id = localeIdFromPosixName(value);
    // A value such as ".UTF-8" leaves an empty id: the search ends here, later variables are not
    // tried and ICU's default stays.
    if (id.empty()) return;
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale::setDefault(icu::Locale(id.c_str()), status);
    return;
  }
}

}  // namespace quarlo
