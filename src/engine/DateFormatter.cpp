#include "engine/DateFormatter.h"

#include <unicode/datefmt.h>
#include <unicode/timezone.h>

#include <cstring>

#include "engine/PatternLiterals.h"

namespace quarlo {
namespace {

icu::DateFormat::EStyle icuStyle(DateFormatter::Style style) {
  switch (style) {
    case DateFormatter::Short: return icu::DateFormat::kShort;
    case DateFormatter::Medium: return icu::DateFormat::kMedium;
    case DateFormatter::Long: return icu::DateFormat::kLong;
    case DateFormatter::None: break;
  }
  return icu::DateFormat::kNone;
}

// `text` with the no-break spaces the locale styles use turned into plain blanks.
icu::UnicodeString withPlainBlanks(const icu::UnicodeString& text) {
  icu::UnicodeString folded = text;
  folded.findAndReplace(icu::UnicodeString(static_cast<UChar>(0x202F)), icu::UnicodeString(u' '));
  folded.findAndReplace(icu::UnicodeString(static_cast<UChar>(0x00A0)), icu::UnicodeString(u' '));
  return folded;
}

bool hasNoBreakSpace(const icu::UnicodeString& text) {
  // One pass without library calls: every attempt of a cascade asks this of its text.
  const char16_t* units = text.getBuffer();
  for (int32_t i = 0; i < text.length(); ++i) {
    if (units[i] == 0x202F || units[i] == 0x00A0) return true;
  }
  return false;
}

// The year, month and day of a text of four ASCII digits, a hyphen, one or two digits, a
// hyphen and one or two digits, with a month from 1 to 12 and a day from 1 to 31; nullopt for
// any other text.
std::optional<std::array<int, 3>> isoDigits(const icu::UnicodeString& text) {
  const int n = text.length();
  if (n < 8 || n > 10) return std::nullopt;
  const auto digit = [&text](int at) { return text.charAt(at) >= u'0' && text.charAt(at) <= u'9'; };
  const auto number = [&](int from, int to) {
    int value = 0;
    for (int at = from; at < to; ++at) value = value * 10 + (text.charAt(at) - u'0');
    return value;
  };
  for (int at = 0; at < 4; ++at) {
    if (!digit(at)) return std::nullopt;
  }
  if (text.charAt(4) != u'-') return std::nullopt;
  int at = 5;
  while (at < n && at < 7 && digit(at)) ++at;
  if (at == 5 || at >= n || text.charAt(at) != u'-') return std::nullopt;
  const int monthEnd = at++;
  const int dayStart = at;
  while (at < n && at < dayStart + 2 && digit(at)) ++at;
  if (at == dayStart || at != n) return std::nullopt;
  const std::array<int, 3> fields{number(0, 4), number(5, monthEnd), number(dayStart, n)};
  if (fields[1] < 1 || fields[1] > 12 || fields[2] < 1 || fields[2] > 31) return std::nullopt;
  return fields;
}

}  // namespace

DateFormatter::DateFormatter(const DateEnvironment& environment) : locale_(environment.locale.c_str()) {
  zone_.reset(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(environment.timeZone)));
  UErrorCode status = U_ZERO_ERROR;
  format_ = std::make_unique<icu::SimpleDateFormat>(icu::UnicodeString(), locale_, status);
  format_->setTimeZone(*zone_);
  format_->setLenient(false);

  // ICU writes a point in time by cloning its calendar, zone and all, for every call; the
  // formatter writes through a calendar of its own, a copy of that one made once.
  formatCalendar_.reset(format_->getCalendar()->clone());

  status = U_ZERO_ERROR;
  parseCalendar_.reset(icu::Calendar::createInstance(zone_->clone(), locale_, status));
  parseCalendar_->setLenient(false);

  // Outside the Gregorian calendar a parse may do more with a month number (the Hebrew
  // calendar moves the months after a leap month).
  readsIsoDigits_ = std::strcmp(parseCalendar_->getType(), "gregorian") == 0;

  // The century of two-digit years, counted from the injected "now" rather than the clock.
  std::unique_ptr<icu::Calendar> century(parseCalendar_->clone());
  century->setTime(environment.now, status);
  century->add(UCAL_YEAR, -80, status);
  format_->set2DigitYearStart(century->getTime(status), status);
}

DateFormatter::~DateFormatter() = default;

const icu::UnicodeString& DateFormatter::stylePattern(Style dateStyle, Style timeStyle) {
  auto& slot = stylePatterns_[static_cast<std::size_t>(dateStyle * 4 + timeStyle)];
  if (!slot) {
    slot.emplace();
    if (dateStyle != None || timeStyle != None) {
      std::unique_ptr<icu::DateFormat> styled(
          icu::DateFormat::createDateTimeInstance(icuStyle(dateStyle), icuStyle(timeStyle), locale_));
      if (auto* simple = dynamic_cast<icu::SimpleDateFormat*>(styled.get())) simple->toPattern(*slot);
    }
  }
  return *slot;
}

void DateFormatter::setStyles(Style dateStyle, Style timeStyle) {
  pattern_ = stylePattern(dateStyle, timeStyle);
  dateStyle_ = dateStyle;
  timeStyle_ = timeStyle;
  customPattern_ = false;
  foldReadingPattern();
}

void DateFormatter::setPattern(const icu::UnicodeString& pattern) {
  pattern_ = pattern;
  dateStyle_ = None;
  timeStyle_ = None;
  customPattern_ = true;
  foldReadingPattern();
}

void DateFormatter::foldReadingPattern() {
  readingPattern_ = hasNoBreakSpace(pattern_) ? withPlainBlanks(pattern_) : pattern_;
  static const icu::UnicodeString isoDatePattern(u"yyyy-M-d");
  readsIsoPattern_ = readingPattern_ == isoDatePattern;
}

// A formatter is reconfigured for every attempt of a reading cascade, and most attempts are
// decided without ICU (the text lacks the pattern's literals), so a pattern is handed to ICU
// only when a parse or a write needs it, and only when ICU does not hold it already: a column
// read by the same form of a cascade value after value never reapplies it.
void DateFormatter::use(const icu::UnicodeString& pattern) {
  if (applied_ == pattern) return;
  format_->applyPattern(pattern);
  applied_ = pattern;
}

std::optional<DatePoint> DateFormatter::parse(const icu::UnicodeString& text) {
  if (pattern_.isEmpty()) return std::nullopt;
  // An ISO date read with "yyyy-M-d", the most common date in exported data: ICU's parse would
  // set the calendar's year, month and day from the digits and nothing else, so they are set
  // directly, at a fraction of the cost (the calendar still refuses a day its month lacks).
  // Only in the Gregorian calendar, where the digits mean just that.
  if (readsIsoDigits_ && readsIsoPattern_) {
    if (const auto fields = isoDigits(text)) return pointOf((*fields)[0], (*fields)[1], (*fields)[2]);
  }
  icu::UnicodeString folded;
  const icu::UnicodeString& read = hasNoBreakSpace(text) ? (folded = withPlainBlanks(text)) : text;
  if (!patternMayRead(readingPattern_, read)) return std::nullopt;
  use(readingPattern_);
  resetParseCalendar();
  icu::ParsePosition position(0);
  format_->parse(read, *parseCalendar_, position);
  if (position.getErrorIndex() >= 0 || position.getIndex() != read.length()) return std::nullopt;
  return parsedPoint();
}

std::optional<DatePoint> DateFormatter::pointOf(int year, int month, int day) {
  resetParseCalendar();
  parseCalendar_->set(UCAL_YEAR, year);
  parseCalendar_->set(UCAL_MONTH, month - 1);
  parseCalendar_->set(UCAL_DATE, day);
  return parsedPoint();
}

void DateFormatter::resetParseCalendar() {
  // Reading a zone name ("MESZ") moves the calendar into that zone; the next text must be
  // read in the formatter's own zone again.
  if (parseCalendar_->getTimeZone() != *zone_) parseCalendar_->setTimeZone(*zone_);
  parseCalendar_->clear();
  parseCalendar_->set(2000, UCAL_JANUARY, 1, 0, 0, 0);
}

std::optional<DatePoint> DateFormatter::parsedPoint() {
  UErrorCode status = U_ZERO_ERROR;
  const DatePoint point = parseCalendar_->getTime(status);  // fails for 2018-02-30 and the like
  if (U_FAILURE(status)) return std::nullopt;
  return point;
}

void DateFormatter::format(DatePoint point, icu::UnicodeString& out) {
  use(pattern_);
  UErrorCode status = U_ZERO_ERROR;
  formatCalendar_->setTime(point, status);
  if (U_FAILURE(status)) return;
  icu::FieldPosition position(icu::FieldPosition::DONT_CARE);
  format_->format(*formatCalendar_, out, position);
}

std::string DateFormatter::format(DatePoint point) {
  icu::UnicodeString text;
  format(point, text);
  std::string utf8;
  text.toUTF8String(utf8);
  return utf8;
}

}  // namespace quarlo
