// The small text utilities of the store: SQL literal quoting, the saved-date text, comma
// lists and the range checks of the output settings. No database access.
#include "store/DBInterface.h"

#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/unistr.h>

#include <iostream>

#include "model/Localized.h"

namespace quarlo {

std::string DBInterface::dbStringFromString(const std::optional<RecordValue>& value) {
  if (!value) return {};
  if (const auto* number = std::get_if<std::int64_t>(&*value)) {
    const std::string printed = std::to_string(*number);
    std::cerr << formatMessage("class: [%@] string: %@", {"integer", printed}) << '\n';
    return printed;
  }
  const auto& text = std::get<std::string>(*value);
  std::string quoted;
  quoted.reserve(text.size());
  for (char c : text) {
    quoted += c;
    if (c == '\'') quoted += '\'';
  }
  return quoted;
}

std::string DBInterface::dbStringFromDate(std::optional<std::chrono::system_clock::time_point> date) {
  if (!date) return {};
  // A new formatter per call, in the user's locale and the time zone of this moment (TZ).
  UErrorCode status = U_ZERO_ERROR;
  icu::SimpleDateFormat formatter(icu::UnicodeString::fromUTF8("yyyy-MM-dd HH:mm:ss Z"),
                                  icu::Locale::getDefault(), status);
  if (U_FAILURE(status)) return {};
  const auto milliseconds =
      std::chrono::duration_cast<std::chrono::milliseconds>(date->time_since_epoch()).count();
  icu::UnicodeString formatted;
  formatter.format(static_cast<UDate>(milliseconds), formatted);
  std::string text;
  formatted.toUTF8String(text);
  return text;
}

std::string DBInterface::commaSeparatedStringForStringArray(const std::vector<std::string>* items,
                                                            bool doubleQuote) {
  std::string joined;
  if (!items) return joined;
  for (std::size_t i = 0; i < items->size(); ++i) {
    if (i > 0) joined += ',';
    if (doubleQuote) {
      joined += '"';
      joined += (*items)[i];
      joined += '"';
    } else {
      joined += (*items)[i];
    }
  }
  return joined;
}

std::int64_t DBInterface::validType(std::int64_t value, std::int64_t first, std::int64_t last) {
  return first <= value && value < last ? value : first;
}

}  // namespace quarlo
