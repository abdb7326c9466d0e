// The two date formatters of the Previous Jobs window: the database formatter reads the
// saved-date texts of the job store ("yyyy-MM-dd HH:mm:ss Z"), and the display formatter
// writes them for the jobs table in the user's short date and short time styles. Both work in
// the user's locale and time zone (ICU), made once when the controller is set up.
#pragma once

#include <string>

#include "engine/DateEnvironment.h"
#include "engine/DateFormatter.h"

namespace quarlo {

class JobDateFormatters {
 public:
  explicit JobDateFormatters(const DateEnvironment& environment);

  /// The saved-date text written in the short date and short time styles, or the empty text
  /// when it does not read as a whole with the database pattern.
  std::string displayStringForDatabaseDate(const std::string& databaseDate);

 private:
  DateFormatter database_;
  DateFormatter display_;
};

}  // namespace quarlo
