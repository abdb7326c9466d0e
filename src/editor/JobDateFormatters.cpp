// Reading saved dates with the database pattern and writing them in the short styles.
#include "editor/JobDateFormatters.h"

namespace quarlo {

JobDateFormatters::JobDateFormatters(const DateEnvironment& environment) : database_(environment), display_(environment) {
  database_.setPattern(icu::UnicodeString(u"yyyy-MM-dd HH:mm:ss Z"));
  display_.setStyles(DateFormatter::Short, DateFormatter::Short);
}

std::string JobDateFormatters::displayStringForDatabaseDate(const std::string& databaseDate) {
  const std::optional<DatePoint> point = database_.parse(icu::UnicodeString::fromUTF8(databaseDate));
  return point ? display_.format(*point) : std::string();
}

}  // namespace quarlo
