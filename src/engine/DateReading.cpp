#include "engine/DateReading.h"

#include <cstddef>
#include <cstdint>

namespace quarlo {
namespace {

using Style = DateFormatter::Style;

// One attempt of a cascade: a pair of styles, or a pattern when `pattern` is set.
struct Form {
  Style dateStyle;
  Style timeStyle;
  const char16_t* pattern;
};

constexpr Form styles(Style dateStyle, Style timeStyle) { return {dateStyle, timeStyle, nullptr}; }
constexpr Form pattern(const char16_t* text) { return {DateFormatter::None, DateFormatter::None, text}; }

constexpr Style kShort = DateFormatter::Short;
constexpr Style kMedium = DateFormatter::Medium;
constexpr Style kLong = DateFormatter::Long;
constexpr Style kNone = DateFormatter::None;

// The cascades, in static storage: a formatter remembers what their attempts ask of texts by
// their address.
constexpr Form kDateForms[] = {pattern(u"yyyy-M-d Z"), styles(kMedium, kNone), styles(kShort, kNone),
                               styles(kLong, kNone),   pattern(u"yyyy-M-d"),   pattern(u"M/d/yyyy"),
                               pattern(u"d-MMM-yyyy")};
constexpr Form kTimeForms[] = {pattern(u"h:m a"),     pattern(u"H:m"),     pattern(u"h:m:s a"),
                               pattern(u"H:m:s"),     pattern(u"h:m a Z"), pattern(u"H:m Z"),
                               pattern(u"h:m:s a Z"), pattern(u"H:m:s Z"), styles(kNone, kMedium),
                               styles(kNone, kShort), styles(kNone, kLong)};
constexpr Form kDateTimeForms[] = {styles(kShort, kShort),  styles(kShort, kMedium),  styles(kShort, kLong),
                                   styles(kMedium, kShort), styles(kMedium, kMedium), styles(kMedium, kLong),
                                   styles(kLong, kShort),   styles(kLong, kMedium),   styles(kLong, kLong)};
constexpr Form kStandardDateForms[] = {pattern(u"yyyy-M-d h:m a"),   pattern(u"yyyy-M-d H:m"),
                                       pattern(u"yyyy-M-d h:m:s a"), pattern(u"yyyy-M-d H:m:s"),
                                       pattern(u"yyyy-M-d h:m a Z"), pattern(u"yyyy-M-d H:m Z"),
                                       pattern(u"yyyy-M-d h:m:s a Z"), pattern(u"yyyy-M-d H:m:s Z")};

void configure(DateFormatter& formatter, const Form& form) {
  if (form.pattern != nullptr) {
    formatter.setFixedPattern(form.pattern);
  } else {
    formatter.setStyles(form.dateStyle, form.timeStyle);
  }
}

// Set on a formatter's remembered attempts once they are worked out (a cascade has at most
// eleven forms, a bit each).
constexpr std::uint32_t kWorkedOut = std::uint32_t{1} << 31;

template <std::size_t N>
std::optional<DatePoint> firstReading(const icu::UnicodeString& text, DateFormatter& formatter,
                                      const Form (&forms)[N]) {
  static_assert(N < 31);
  const ReadableText readable(text);
  // Most attempts fail on the text's characters alone; for a text of ASCII only, which ones
  // depends on nothing else, so that is worked out once for each set of characters.
  std::uint32_t attempts = ~std::uint32_t{0};
  if (!readable.characters().hasNonAscii()) {
    std::uint32_t& remembered = formatter.rememberedAttempts(forms, readable.characters().ascii());
    if (remembered == 0) {
      remembered = kWorkedOut;
      for (std::size_t i = 0; i < N; ++i) {
        configure(formatter, forms[i]);
        if (formatter.mayRead(readable)) remembered |= std::uint32_t{1} << i;
      }
    }
    attempts = remembered;
  }
  for (std::size_t i = 0; i < N; ++i) {
    if ((attempts & (std::uint32_t{1} << i)) == 0) continue;
    configure(formatter, forms[i]);
    if (auto point = formatter.parse(readable)) return point;
  }
  return std::nullopt;
}

}  // namespace

std::optional<DatePoint> dateFromString(const icu::UnicodeString& text, DateFormatter& formatter) {
  return firstReading(text, formatter, kDateForms);
}

std::optional<DatePoint> timeFromString(const icu::UnicodeString& text, DateFormatter& formatter) {
  return firstReading(text, formatter, kTimeForms);
}

std::optional<DatePoint> dateTimeFromString(const icu::UnicodeString& text, DateFormatter& formatter) {
  if (auto point = firstReading(text, formatter, kDateTimeForms)) return point;
  // Splitting at every blank and joining the parts with single blanks again gives back the
  // text, so only the part before the first blank changes.
  const int blank = text.indexOf(u' ');
  if (blank < 0) return std::nullopt;
  // Every attempt sets the whole configuration, so reading the date part on this same
  // formatter gives what a new formatter would.
  const auto date = dateFromString(icu::UnicodeString(false, text.getBuffer(), blank), formatter);  // an alias
  if (!date) return std::nullopt;
  formatter.setFixedPattern(u"yyyy-M-d");
  icu::UnicodeString standard;
  formatter.format(*date, standard);
  standard.append(text, blank, text.length() - blank);
  return dateTimeFromStringWithStandardDate(standard, formatter);
}

std::optional<DatePoint> dateTimeFromStringWithStandardDate(const icu::UnicodeString& text,
                                                            DateFormatter& formatter) {
  return firstReading(text, formatter, kStandardDateForms);
}

}  // namespace quarlo
