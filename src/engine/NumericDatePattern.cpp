#include "engine/NumericDatePattern.h"

#include <array>

namespace quarlo {
namespace {

constexpr bool isAsciiDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
constexpr bool isAsciiLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

std::optional<UCalendarDateFields> numberField(char16_t letter) {
  switch (letter) {
    case u'y': return UCAL_YEAR;
    case u'M': return UCAL_MONTH;
    case u'd': return UCAL_DATE;
    case u'H': return UCAL_HOUR_OF_DAY;
    case u'm': return UCAL_MINUTE;
    case u's': return UCAL_SECOND;
    default: return std::nullopt;
  }
}

// Whether `digits` digits of `value` are plainly the number of a field of `letters` letters.
// A strict parse wants as many digits as the field has letters ("dd" refuses "1").
// Two- and three-letter years are left to ICU, which reads them in the century before "now".
bool plainNumber(UCalendarDateFields field, std::int32_t letters, std::int32_t digits, std::int32_t value) {
  if (field == UCAL_YEAR) return digits == 4 && (letters == 1 || letters == 4);
  if (digits < letters || digits > 2) return false;
  switch (field) {
    case UCAL_MONTH: return value >= 1 && value <= 12;
    case UCAL_DATE: return value >= 1 && value <= 31;
    case UCAL_HOUR_OF_DAY: return value <= 23;
    default: return value <= 59;  // minutes and seconds
  }
}

// Where each number field lies among a LocalFields' values, by its calendar field: year,
// month, day, hour, minute, second. Writing finds a field there by a look-up rather than a
// switch, whose jump the processor mispredicts from field to field.
constexpr std::array<std::int8_t, UCAL_FIELD_COUNT> kSlots = [] {
  std::array<std::int8_t, UCAL_FIELD_COUNT> slots{};
  slots[UCAL_YEAR] = 0;
  slots[UCAL_MONTH] = 1;
  slots[UCAL_DATE] = 2;
  slots[UCAL_HOUR_OF_DAY] = 3;
  slots[UCAL_MINUTE] = 4;
  slots[UCAL_SECOND] = 5;
  return slots;
}();

}  // namespace

std::optional<NumericDatePattern> NumericDatePattern::of(const icu::UnicodeString& pattern) {
  NumericDatePattern form;
  for (std::int32_t at = 0; at < pattern.length();) {
    const char16_t c = pattern.charAt(at);
    std::int32_t count = 1;
    while (at + count < pattern.length() && pattern.charAt(at + count) == c) ++count;
    at += count;
    if (form.count_ == form.elements_.size()) return std::nullopt;
    const bool fieldComes = form.count_ == 0 || form.elements_[form.count_ - 1].literal != 0;
    if (fieldComes) {
      const auto field = numberField(c);
      if (!field || count > (c == u'y' ? 4 : 2)) return std::nullopt;
      form.elements_[form.count_++] = {*field, count, 0};
    } else {
      // A letter is a field, a quote starts quoted text, and other white space than the blank
      // is matched by ICU more loosely than one character.
      if (count != 1 || c < u' ' || c >= 0x7F || isAsciiLetter(c) || isAsciiDigit(c) || c == u'\'') {
        return std::nullopt;
      }
      form.elements_[form.count_++] = {UCAL_FIELD_COUNT, 1, c};
    }
  }
  if (form.count_ == 0 || form.elements_[form.count_ - 1].literal != 0) return std::nullopt;
  const auto& e = form.elements_;
  form.standardDate_ = form.count_ > 6 && e[0].literal == 0 && e[0].field == UCAL_YEAR && e[0].letters == 4 &&
                       e[1].literal == u'-' && e[2].literal == 0 && e[2].field == UCAL_MONTH && e[2].letters == 1 &&
                       e[3].literal == u'-' && e[4].literal == 0 && e[4].field == UCAL_DATE && e[4].letters == 1 &&
                       e[5].literal == u' ';
  return form;
}

NumericDatePattern::Reading NumericDatePattern::read(const icu::UnicodeString& text, Fields& fields) const {
  return readFrom(0, text.getBuffer(), text.length(), fields, 0);
}

NumericDatePattern::Reading NumericDatePattern::readAfterStandardDate(const LocalFields& date,
                                                                      const icu::UnicodeString& rest,
                                                                      Fields& fields) const {
  if (!standardDate_ || date.year < 1583 || date.year > 9999 || date.month < 1 || date.month > 12 || date.day < 1 ||
      date.day > 31 || rest.isEmpty() || rest.charAt(0) != u' ') {
    return Reading::kUndecided;
  }
  fields.items[0] = {UCAL_YEAR, date.year};
  fields.items[1] = {UCAL_MONTH, date.month - 1};
  fields.items[2] = {UCAL_DATE, date.day};
  return readFrom(5, rest.getBuffer(), rest.length(), fields, 3);
}

NumericDatePattern::Reading NumericDatePattern::readFrom(std::size_t first, const char16_t* units,
                                                         std::int32_t length, Fields& fields,
                                                         std::size_t count) const {
  // One pass over the units, the fields counted in a local: through `fields` every store
  // would wait on the count stored before it.
  std::int32_t at = 0;
  Reading reading = Reading::kRead;
  for (std::size_t e = first; e < count_; ++e) {
    const Element& element = elements_[e];
    if (element.literal != 0) {
      if (at == length || units[at] != element.literal) {
        reading = Reading::kUndecided;
        break;
      }
      ++at;
      continue;
    }
    const std::int32_t start = at;
    std::int32_t value = 0;
    while (at < length && at - start < 5 && isAsciiDigit(units[at])) value = value * 10 + (units[at++] - u'0');
    if (!plainNumber(element.field, element.letters, at - start, value)) {
      reading = Reading::kUndecided;
      break;
    }
    fields.items[count++] = {element.field, element.field == UCAL_MONTH ? value - 1 : value};
  }
  fields.count = count;
  if (reading != Reading::kRead || at == length) return reading;
  // ICU reads a field's number as an integer and stops at a mark no number goes on with; the
  // text left after the pattern's last field then keeps the parse from reading it whole.
  const char16_t next = units[at];
  return next == u':' || next == u' ' || next == u'/' ? Reading::kUnreadable : Reading::kUndecided;
}

void NumericDatePattern::Fields::setIn(LocalFields& fields) const {
  for (const Field& item : *this) {
    switch (item.field) {
      case UCAL_YEAR: fields.year = item.value; break;
      case UCAL_MONTH: fields.month = item.value + 1; break;
      case UCAL_DATE: fields.day = item.value; break;
      case UCAL_HOUR_OF_DAY: fields.hour = item.value; break;
      case UCAL_MINUTE: fields.minute = item.value; break;
      default: fields.second = item.value; break;
    }
  }
}

std::size_t NumericDatePattern::write(const LocalFields& fields, char* out) const {
  if (fields.year > 9999) return 0;
  const std::int32_t values[] = {fields.year, fields.month, fields.day, fields.hour, fields.minute, fields.second};
  char* at = out;
  for (std::size_t e = 0; e < count_; ++e) {
    const Element& element = elements_[e];
    if (element.literal != 0) {
      *at++ = static_cast<char>(element.literal);
      continue;
    }
    std::int32_t value = values[kSlots[element.field]];
    // A two-letter year is written as its last two digits; every field is padded with zeros
    // to its number of letters.
    if (element.field == UCAL_YEAR && element.letters == 2) value %= 100;
    if (value < 100 && element.letters <= 2) {
      // Every field but the year: one or two digits, without a loop.
      if (value >= 10 || element.letters == 2) *at++ = static_cast<char>('0' + value / 10);
      *at++ = static_cast<char>('0' + value % 10);
      continue;
    }
    char digits[4];
    std::int32_t count = 0;
    do {
      digits[count++] = static_cast<char>('0' + value % 10);
      value /= 10;
    } while (value > 0);
    for (std::int32_t pad = count; pad < element.letters; ++pad) *at++ = '0';
    while (count > 0) *at++ = digits[--count];
  }
  return static_cast<std::size_t>(at - out);
}

}  // namespace quarlo
