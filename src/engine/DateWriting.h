// The output forms of Reformat Column: the date formats 1 to 5 and the time formats 1 to 7
// set on a formatter, and the samples the reformat menus show for each format.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/DateEnvironment.h"
#include "engine/DateFormatter.h"

namespace quarlo {

/// Sets the date part of `formatter` for date format `formatNumber`: 1 to 3 the short,
/// medium and long date style (the time style stays), 4 "yyyy-MM-dd", 5 and any other value
/// or none "yyyy-MM-dd Z".
void configureDateFormatter(DateFormatter& formatter, std::optional<std::int64_t> formatNumber);

/// Sets the time part of `formatter` for time format `formatNumber`: 1 to 3 the short,
/// medium and long time style, 4 "HH:mm", 5 "HH:mm:ss", 6 "HH:mm Z", 7 and any other value or
/// none "HH:mm:ss Z". A time pattern, or a time style on a formatter that holds a date
/// pattern, is appended to the formatter's pattern after one blank (alone when the pattern
/// is empty); a time style on a formatter with a date style combines the two styles as the
/// locale does.
void configureTimeFormatter(DateFormatter& formatter, std::optional<std::int64_t> formatNumber);

/// The labels of the date format menu, format 1 first: today (in the environment's zone)
/// at 20:13:01 written with each date format.
std::vector<std::string> dateFormatMenuSamples(const DateEnvironment& environment);

/// The labels of the time format menus, format 1 first: the same moment written with the
/// three time styles and "H:mm", "H:mm:ss", "H:mm Z", "H:mm:ss Z".
std::vector<std::string> timeFormatMenuSamples(const DateEnvironment& environment);

}  // namespace quarlo
