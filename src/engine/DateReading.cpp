#include "engine/DateReading.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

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
// The form a date-time's date part is written back in, to be read with a time.
constexpr const char16_t* kStandardDate = u"yyyy-M-d";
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

// The ASCII characters that decide mayRead() for some form of the cascade, worked out once
// for the formatter.
template <std::size_t N>
const AsciiSet& askedAscii(DateFormatter& formatter, const Form (&forms)[N]) {
  std::optional<AsciiSet>& kept = formatter.cascadeAskedAscii(forms);
  if (!kept) {
    AsciiSet asked{};
    for (const Form& form : forms) {
      configure(formatter, form);
      const AsciiSet ofForm = formatter.askedAscii();
      asked = {asked[0] | ofForm[0], asked[1] | ofForm[1]};
    }
    kept = asked;
  }
  return *kept;
}

// Within the cascades a point read, or none, is passed on as a plain number, none being NaN,
// which no point ICU or the zone's spans give is: a returned optional travels in two
// registers that the compiler stores apart and loads back as one, a stall for every attempt.
constexpr DatePoint kNoPoint = std::numeric_limits<DatePoint>::quiet_NaN();

bool isPoint(DatePoint point) { return !std::isnan(point); }
DatePoint parsedOrNone(DateFormatter& formatter, const ReadableText& text) {
  DatePoint point = kNoPoint;
  formatter.parseInto(text, point);
  return point;
}

// The first attempt of the cascade that reads a text of `characters`, each attempt read by
// `parse(form)` (kNoPoint when it does not read the text) with the form set on the formatter.
template <std::size_t N, typename Parse>
DatePoint firstReading(const TextCharacters& characters, DateFormatter& formatter, const Form (&forms)[N],
                       Parse&& parse) {
  static_assert(N < 31);
  // Most attempts fail on the text's characters alone; for a text of ASCII only, which ones
  // depends on nothing else, so that is worked out once for each set of characters.
  std::uint32_t attempts = ~std::uint32_t{0};
  if (!characters.hasNonAscii()) {
    // Only the characters some attempt asks about tell the texts apart: the digits of time
    // stamps, which no form's literals hold, would otherwise spread one column over hundreds
    // of sets.
    const AsciiSet& asked = askedAscii(formatter, forms);
    const AsciiSet& held = characters.ascii();
    std::uint32_t& remembered = formatter.rememberedAttempts(forms, {held[0] & asked[0], held[1] & asked[1]});
    if (remembered == 0) {
      remembered = kWorkedOut;
      for (std::size_t i = 0; i < N; ++i) {
        configure(formatter, forms[i]);
        if (formatter.mayRead(characters)) remembered |= std::uint32_t{1} << i;
      }
    }
    attempts = remembered;
  }
  for (std::size_t i = 0; i < N; ++i) {
    if ((attempts & (std::uint32_t{1} << i)) == 0) continue;
    configure(formatter, forms[i]);
    if (const DatePoint point = parse(forms[i]); isPoint(point)) return point;
  }
  return kNoPoint;
}

template <std::size_t N>
DatePoint firstReading(const ReadableText& readable, DateFormatter& formatter, const Form (&forms)[N]) {
  return firstReading(readable.characters(), formatter, forms,
                      [&](const Form&) { return parsedOrNone(formatter, readable); });
}

// The ASCII characters of a date as "yyyy-M-d" writes it from `date`: its digits and the dash.
AsciiSet charactersOfStandardDate(const LocalFields& date) {
  AsciiSet set = asciiSetOf(u"-");
  const auto addDigits = [&set](std::int32_t number) {
    do {
      set[0] |= std::uint64_t{1} << (u'0' + number % 10);
      number /= 10;
    } while (number > 0);
  };
  addDigits(date.year);
  addDigits(date.month);
  addDigits(date.day);
  return set;
}

}  // namespace

DatePoint cascadePoints::dateTime(const icu::UnicodeString& text, DateFormatter& formatter) {
  // Splitting at every blank and joining the parts with single blanks again gives back the
  // text, so only the part before the first blank changes.
  const int blank = text.indexOf(u' ');
  if (blank < 0) return firstReading(ReadableText(text), formatter, kDateTimeForms);
  // The date part and the rest from the blank on are each read again (the rest after the
  // date written back), so each is scanned once, and the characters of the whole text and
  // of the standard one are put together from theirs.
  const icu::UnicodeString datePart(false, text.getBuffer(), blank);  // read-only aliases
  const icu::UnicodeString rest(false, text.getBuffer() + blank, text.length() - blank);
  const TextCharacters dateCharacters(datePart);
  const TextCharacters restCharacters(rest);
  if (const DatePoint point = firstReading(ReadableText(text, TextCharacters(text, dateCharacters, restCharacters)),
                                           formatter, kDateTimeForms);
      isPoint(point)) {
    return point;
  }
  // Every attempt sets the whole configuration, so reading the date part on this same
  // formatter gives what a new formatter would.
  const DatePoint date = firstReading(ReadableText(datePart, dateCharacters), formatter, kDateForms);
  if (!isPoint(date)) return kNoPoint;
  formatter.setFixedPattern(kStandardDate);
  icu::UnicodeString standard;
  if (const auto written = formatter.numberFieldsOf(date); written && !restCharacters.hasNonAscii()) {
    // The date is written back in ASCII digits from these fields, so the text is known
    // without writing it: its characters are the date's and the rest's, and a number pattern
    // of the cascade reads the date's fields back as they are. It is written only for an
    // attempt that ICU must read.
    const AsciiSet ofDate = charactersOfStandardDate(*written);
    const AsciiSet& ofRest = restCharacters.ascii();
    const TextCharacters characters(standard, {ofDate[0] | ofRest[0], ofDate[1] | ofRest[1]});
    return firstReading(characters, formatter, kStandardDateForms, [&](const Form& form) {
      DatePoint point = 0;
      switch (formatter.parseAfterStandardDate(*written, rest, characters, point)) {
        case DateFormatter::Parsed::kPoint: return point;
        case DateFormatter::Parsed::kNone: return kNoPoint;
        case DateFormatter::Parsed::kUndecided: break;
      }
      if (standard.isEmpty()) {
        formatter.setFixedPattern(kStandardDate);
        formatter.format(date, standard);
        standard.append(rest);
        configure(formatter, form);
      }
      return parsedOrNone(formatter, ReadableText(standard, characters));
    });
  }
  formatter.format(date, standard);
  const TextCharacters writtenCharacters(standard);  // of the date as written, before the rest
  standard.append(rest);
  return firstReading(ReadableText(standard, TextCharacters(standard, writtenCharacters, restCharacters)), formatter,
                      kStandardDateForms);
}

DatePoint cascadePoints::date(const icu::UnicodeString& text, DateFormatter& formatter) {
  return firstReading(ReadableText(text), formatter, kDateForms);
}

DatePoint cascadePoints::time(const icu::UnicodeString& text, DateFormatter& formatter) {
  return firstReading(ReadableText(text), formatter, kTimeForms);
}

DatePoint cascadePoints::standardDateTime(const icu::UnicodeString& text, DateFormatter& formatter) {
  return firstReading(ReadableText(text), formatter, kStandardDateForms);
}

}  // namespace quarlo
