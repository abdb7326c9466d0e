// The items of the Reformat Column window's four format pop-ups. Each item shows what its
// format makes of one sample moment, today at 20:13:01, in the user's locale and time zone,
// so the user picks a format by its look. "Now", the locale and the zone are passed in so
// that the samples can be pinned.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quarlo {

/// One pop-up item: its tag (the stored format number) and its title.
struct PopUpItem {
  std::int64_t tag;
  std::string title;
  bool operator==(const PopUpItem&) const = default;
};

/// Where the samples are taken: the moment "today" is taken from (milliseconds since
/// 1970-01-01 UTC), the locale name ("en_US") and the time zone id ("America/New_York").
struct FormatSampleSettings {
  double nowMilliseconds = 0;
  std::string localeName;
  std::string timeZoneId;
};

/// The current moment, ICU's default locale and the default time zone.
FormatSampleSettings currentFormatSampleSettings();

/// The items of each pop-up, top to bottom, tags ascending.
struct ReformatFormatPopUpItems {
  std::vector<PopUpItem> date;          // reformatColumnOperationWindowDatePopUpButton: 1 to 5
  std::vector<PopUpItem> dateTimeDate;  // ...FormatDateTimeDatePopUpButton: 1 to 4
  std::vector<PopUpItem> time;          // ...TimePopUpButton: 1 to 7
  std::vector<PopUpItem> dateTimeTime;  // ...FormatDateTimeTimePopUpButton: 1 to 7
};

/// Short, medium and long date style, "yyyy-MM-dd" and "yyyy-MM-dd Z" for dates (the
/// date-time's date has the first four); short, medium and long time style, "H:mm",
/// "H:mm:ss", "H:mm Z" and "H:mm:ss Z" for times; each applied to today at 20:13:01.
ReformatFormatPopUpItems reformatFormatPopUpItems(const FormatSampleSettings& settings);

}  // namespace quarlo
