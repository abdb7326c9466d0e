#include "engine/DateFormatter.h"

#include <unicode/datefmt.h>
#include <unicode/dtfmtsym.h>
#include <unicode/numsys.h>
#include <unicode/uchar.h>
#include <unicode/timezone.h>

#include <algorithm>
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

// Whether `pattern` has an AM/PM field: an unquoted "a".
bool hasMarkerField(const icu::UnicodeString& pattern) {
  bool quoted = false;
  for (int32_t i = 0; i < pattern.length(); ++i) {
    const char16_t c = pattern.charAt(i);
    if (c == u'\'') quoted = !quoted;  // a doubled quote toggles twice
    if (!quoted && c == u'a') return true;
  }
  return false;
}

bool hasLetter(const icu::UnicodeString& text) {
  for (int32_t i = 0; i < text.length(); i = text.moveIndex32(i, 1)) {
    if (u_isalpha(text.char32At(i))) return true;
  }
  return false;
}

}  // namespace

ReadableText::ReadableText(const icu::UnicodeString& text) : ReadableText(text, TextCharacters(text)) {}

ReadableText::ReadableText(const icu::UnicodeString& text, const TextCharacters& characters)
    : characters_(characters) {
  if (characters_.hasNonAscii() && hasNoBreakSpace(text)) {
    characters_ = TextCharacters(folded_.emplace(withPlainBlanks(text)));
  }
}

DateFormatter::DateFormatter(const DateEnvironment& environment, ZoneOffsetSpan* span)
    : locale_(environment.locale.c_str()), span_(span) {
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
  if (span_ == nullptr) span_ = &ownSpan_.emplace(*zone_);

  // Outside the Gregorian calendar a parse may do more with a month number (the Hebrew
  // calendar moves the months after a leap month).
  gregorian_ = std::strcmp(parseCalendar_->getType(), "gregorian") == 0;

  std::unique_ptr<icu::NumberingSystem> numbering(icu::NumberingSystem::createInstance(locale_, status));
  latinDigits_ = U_SUCCESS(status) && !numbering->isAlgorithmic() && std::strcmp(numbering->getName(), "latn") == 0;
  status = U_ZERO_ERROR;

  int32_t markerCount = 0;
  const icu::UnicodeString* markers = format_->getDateFormatSymbols()->getAmPmStrings(markerCount);
  markersHaveLetters_ = markerCount > 0 && std::all_of(markers, markers + markerCount, hasLetter);

  // The century of two-digit years, counted from the injected "now" rather than the clock.
  std::unique_ptr<icu::Calendar> century(parseCalendar_->clone());
  century->setTime(environment.now, status);
  century->add(UCAL_YEAR, -80, status);
  format_->set2DigitYearStart(century->getTime(status), status);
}

DateFormatter::~DateFormatter() = default;

DateFormatter::Prepared DateFormatter::prepared(const icu::UnicodeString& pattern) const {
  Prepared made;
  made.pattern = pattern;
  const bool folded = hasNoBreakSpace(pattern);
  made.reading = folded ? withPlainBlanks(pattern) : pattern;
  made.literals = PatternLiterals(made.reading);
  made.readsMarker = hasMarkerField(made.reading);
  if (gregorian_) made.numbers = NumericDatePattern::of(made.reading);
  made.writesNumbers = made.numbers && !folded && latinDigits_;
  return made;
}

const DateFormatter::Prepared& DateFormatter::styled(Style dateStyle, Style timeStyle) {
  auto& slot = styles_[static_cast<std::size_t>(dateStyle * 4 + timeStyle)];
  if (!slot) {
    icu::UnicodeString pattern;
    if (dateStyle != None || timeStyle != None) {
      std::unique_ptr<icu::DateFormat> styledFormat(
          icu::DateFormat::createDateTimeInstance(icuStyle(dateStyle), icuStyle(timeStyle), locale_));
      if (auto* simple = dynamic_cast<icu::SimpleDateFormat*>(styledFormat.get())) simple->toPattern(pattern);
    }
    slot = std::make_unique<Prepared>(prepared(pattern));
  }
  return *slot;
}

const icu::UnicodeString& DateFormatter::stylePattern(Style dateStyle, Style timeStyle) {
  return styled(dateStyle, timeStyle).pattern;
}

void DateFormatter::setStyles(Style dateStyle, Style timeStyle) {
  current_ = &styled(dateStyle, timeStyle);
  dateStyle_ = dateStyle;
  timeStyle_ = timeStyle;
  customPattern_ = false;
}

void DateFormatter::setPattern(const icu::UnicodeString& pattern) {
  custom_ = prepared(pattern);
  current_ = &custom_;
  dateStyle_ = None;
  timeStyle_ = None;
  customPattern_ = true;
}

void DateFormatter::setFixedPattern(const char16_t* pattern) {
  // A cascade sets a dozen such patterns on every value: most are found at once by their
  // address, the others among all those kept.
  auto& recent = recentFixed_[(reinterpret_cast<std::uintptr_t>(pattern) >> 1) % recentFixed_.size()];
  if (recent.first != pattern) {
    auto known = std::find_if(fixed_.begin(), fixed_.end(), [pattern](const auto& kept) { return kept.first == pattern; });
    if (known == fixed_.end()) {
      // A read-only alias: the text is copied once, into the prepared pattern.
      fixed_.emplace_back(pattern, std::make_unique<Prepared>(prepared(icu::UnicodeString(true, pattern, -1))));
      known = fixed_.end() - 1;
    }
    recent = {pattern, known->second.get()};
  }
  current_ = recent.second;
  dateStyle_ = None;
  timeStyle_ = None;
  customPattern_ = true;
}

// A formatter is reconfigured for every attempt of a reading cascade, and most attempts are
// decided without ICU (the text lacks the pattern's literals), so a pattern is handed to ICU
// only when a parse or a write needs it, and only when ICU does not hold it already: a column
// read by the same form of a cascade value after value never reapplies it.
void DateFormatter::apply(const icu::UnicodeString& pattern) {
  if (applied_ == pattern) return;
  format_->applyPattern(pattern);
  applied_ = pattern;
}

std::optional<DatePoint> DateFormatter::parse(const icu::UnicodeString& text) { return parse(ReadableText(text)); }

bool DateFormatter::parseInto(const ReadableText& text, DatePoint& point) {
  if (!mayRead(text)) return false;
  const Prepared& current = *current_;
  const icu::UnicodeString& read = text.text();
  // Most dates and times in exported data are numbers only, as ISO writes them: their fields
  // are set from the digits, as ICU's parse would set them and at a fraction of its cost (the
  // calendar still refuses a day its month lacks, or an hour a clock change skips).
  if (current.numbers) {
    switch (current.numbers->read(read, numericFields_)) {
      case NumericDatePattern::Reading::kRead: return numbersPoint(point);
      case NumericDatePattern::Reading::kUnreadable: return false;
      case NumericDatePattern::Reading::kUndecided: break;
    }
  }
  apply(current.reading);
  resetParseCalendar();
  icu::ParsePosition position(0);
  format_->parse(read, *parseCalendar_, position);
  if (position.getErrorIndex() >= 0 || position.getIndex() != read.length()) return false;
  return parsedPoint(point);
}

DateFormatter::Parsed DateFormatter::parseAfterStandardDate(const LocalFields& date, const icu::UnicodeString& rest,
                                                            const TextCharacters& characters, DatePoint& point) {
  // A text with characters outside ASCII may have no-break spaces, which parse() reads as
  // blanks; one of ASCII only is read as it stands.
  if (characters.hasNonAscii()) return Parsed::kUndecided;
  if (!mayRead(characters)) return Parsed::kNone;
  const Prepared& current = *current_;
  if (!current.numbers) return Parsed::kUndecided;
  switch (current.numbers->readAfterStandardDate(date, rest, numericFields_)) {
    case NumericDatePattern::Reading::kRead: return numbersPoint(point) ? Parsed::kPoint : Parsed::kNone;
    case NumericDatePattern::Reading::kUnreadable: return Parsed::kNone;
    case NumericDatePattern::Reading::kUndecided: break;
  }
  return Parsed::kUndecided;
}

std::optional<LocalFields> DateFormatter::numberFieldsOf(DatePoint point) {
  LocalFields fields;
  if (!current_->writesNumbers || !span_->fieldsOf(point, fields)) return std::nullopt;
  return fields;
}

bool DateFormatter::numbersPoint(DatePoint& point) {
  LocalFields fields;
  numericFields_.setIn(fields);
  if (span_->pointOf(fields, point)) return true;
  resetParseCalendar();
  for (const NumericDatePattern::Field& field : numericFields_) parseCalendar_->set(field.field, field.value);
  return parsedPoint(point);
}

std::optional<AsciiSet>& DateFormatter::cascadeAskedAscii(const void* cascade) {
  for (auto& [kept, asked] : cascadeAskedAscii_) {
    if (kept == cascade) return asked;
    if (kept == nullptr) {
      kept = cascade;
      return asked;
    }
  }
  // More cascades than slots: the last slot serves the newcomer, and the cascade it served
  // works its characters out again when it comes back.
  auto& last = cascadeAskedAscii_.back();
  last = {cascade, std::nullopt};
  return last.second;
}

void DateFormatter::resetParseCalendar() {
  // Reading a zone name ("MESZ") moves the calendar into that zone; the next text must be
  // read in the formatter's own zone again.
  if (parseCalendar_->getTimeZone() != *zone_) parseCalendar_->setTimeZone(*zone_);
  parseCalendar_->clear();
  parseCalendar_->set(2000, UCAL_JANUARY, 1, 0, 0, 0);
}

bool DateFormatter::parsedPoint(DatePoint& point) {
  UErrorCode status = U_ZERO_ERROR;
  const DatePoint read = parseCalendar_->getTime(status);  // fails for 2018-02-30 and the like
  if (U_FAILURE(status)) return false;
  point = read;
  return true;
}

void DateFormatter::format(DatePoint point, icu::UnicodeString& out) {
  char numbers[NumericDatePattern::kMostWritten];
  if (const std::size_t length = numbersWritten(point, numbers); length > 0) {
    char16_t units[NumericDatePattern::kMostWritten];
    std::copy(numbers, numbers + length, units);  // ASCII, unit for unit
    out.append(units, 0, static_cast<int32_t>(length));
    return;
  }
  if (!setWriteCalendar(point)) return;
  icuWrite(out);
}

std::string DateFormatter::format(DatePoint point) {
  std::string utf8;
  assignFormatted(point, utf8);
  return utf8;
}

void DateFormatter::assignFormatted(DatePoint point, std::string& out) {
  char numbers[NumericDatePattern::kMostWritten];
  if (const std::size_t length = numbersWritten(point, numbers); length > 0) {
    out.assign(numbers, length);
    return;
  }
  out.clear();
  if (!setWriteCalendar(point)) return;
  icu::UnicodeString text;
  icuWrite(text);
  text.toUTF8String(out);
}

bool DateFormatter::setWriteCalendar(DatePoint point) {
  UErrorCode status = U_ZERO_ERROR;
  formatCalendar_->setTime(point, status);
  return U_SUCCESS(status);
}

std::size_t DateFormatter::numbersWritten(DatePoint point, char* out) {
  if (!current_->writesNumbers) return 0;
  LocalFields fields;
  if (!span_->fieldsOf(point, fields)) {
    // Far from today, or in a calendar ICU counts otherwise: its calendar tells the fields.
    if (!setWriteCalendar(point)) return 0;
    UErrorCode status = U_ZERO_ERROR;
    fields.year = formatCalendar_->get(UCAL_YEAR, status);  // of the era, as ICU writes it
    fields.month = formatCalendar_->get(UCAL_MONTH, status) + 1;
    fields.day = formatCalendar_->get(UCAL_DATE, status);
    fields.hour = formatCalendar_->get(UCAL_HOUR_OF_DAY, status);
    fields.minute = formatCalendar_->get(UCAL_MINUTE, status);
    fields.second = formatCalendar_->get(UCAL_SECOND, status);
    if (U_FAILURE(status)) return 0;
  }
  return current_->numbers->write(fields, out);
}

void DateFormatter::icuWrite(icu::UnicodeString& out) {
  apply(current_->pattern);
  icu::FieldPosition position(icu::FieldPosition::DONT_CARE);
  format_->format(*formatCalendar_, out, position);
}

}  // namespace quarlo
