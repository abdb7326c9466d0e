// The date patterns whose every field is a number, as the reading cascades try them on every
// value: "yyyy-M-d", "H:m:s", "yyyy-M-d H:m" and the like. ICU's parse of one costs
// microseconds, most of them in its number parser, and a cascade of date-times tries four
// such patterns on each value. A text of ASCII digits that has the pattern's shape exactly
// (each field's digits, and the literals between them as they stand) can mean nothing but
// those numbers; and a text that goes on with a mark after the digits of the pattern's last
// field cannot be read with it whole, because ICU's parse stops where the digits do. Both are
// decided here, from the digits alone; ICU decides every other text.
//
// This holds in the Gregorian calendar only, where the numbers mean just that (a month
// number in the Hebrew calendar depends on the year), and only for the ranges in which the
// numbers are plainly what they say: four-digit years read with "y" or "yyyy" (fewer digits,
// or "yy", may be a two-digit year of the century before "now"), months 1 to 12, days 1 to
// 31, hours 0 to 23, minutes and seconds 0 to 59.
//
// Writing such a pattern costs ICU about as much again, in its number formatting: where the
// locale writes ASCII digits, a point's local fields are written here instead.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include <unicode/ucal.h>
#include <unicode/unistr.h>

#include "engine/ZoneOffsetSpan.h"

namespace quarlo {

class NumericDatePattern {
 public:
  /// One field as the text gives it, for the calendar: ICU's month numbers count from 0.
  struct Field {
    UCalendarDateFields field;
    std::int32_t value;
  };
  /// Six number fields at most: year, month, day, hour, minute and second.
  static constexpr std::size_t kMostFields = 6;
  /// The fields of a text read, in the pattern's order.
  struct Fields {
    std::array<Field, kMostFields> items;
    std::size_t count = 0;
    const Field* begin() const { return items.data(); }
    const Field* end() const { return items.data() + count; }
    /// These fields in place of those of `fields`.
    void setIn(LocalFields& fields) const;
  };

  enum class Reading { kRead, kUnreadable, kUndecided };

  /// The pattern's form, or nullopt unless each of its fields is y (1 to 4 letters), or M,
  /// d, H, m or s (1 or 2 letters), with one literal mark or blank (ASCII, unquoted) between
  /// every two of them and nothing before the first or after the last.
  static std::optional<NumericDatePattern> of(const icu::UnicodeString& pattern);

  /// What the whole of `text` gives: kRead with its fields in `fields`, kUnreadable when ICU's
  /// strict parse cannot read it whole, or kUndecided.
  Reading read(const icu::UnicodeString& text, Fields& fields) const;

  /// Whether the pattern begins with "yyyy-M-d" and a blank, as the patterns do that read a
  /// date-time whose date was written back in that form.
  bool startsWithStandardDate() const { return standardDate_; }
  /// read() of the text that "yyyy-M-d" writes for `date` followed by `rest`, which starts
  /// with a blank, without that text: for a pattern that starts with the standard date. Such
  /// a date's year has four digits (1583 to 9999, as the zone's spans give them), its month
  /// and day one or two, each ended by a dash or by the blank, so the pattern's date fields
  /// read back just those numbers, and the blank and what follows are read as read() would.
  /// Any other date is kUndecided.
  Reading readAfterStandardDate(const LocalFields& date, const icu::UnicodeString& rest, Fields& fields) const;

  /// The most bytes write() writes.
  static constexpr std::size_t kMostWritten = 4 * kMostFields + kMostFields - 1;
  /// Writes `fields` (a year of the era) as the pattern has them, in ASCII digits, at `out`
  /// and returns the bytes written; 0, with nothing written that counts, for a year past
  /// 9999, which ICU writes.
  std::size_t write(const LocalFields& fields, char* out) const;

 private:
  struct Element {
    UCalendarDateFields field;  // a number, when literal is 0
    std::int32_t letters;       // of the field in the pattern
    char16_t literal;
  };
  // Made for every attempt of a cascade, so kept in place rather than allocated.
  /// read() from element `first` at the start of `units`, `fields` holding `count` already.
  Reading readFrom(std::size_t first, const char16_t* units, std::int32_t length, Fields& fields,
                   std::size_t count) const;

  std::array<Element, 2 * kMostFields - 1> elements_{};
  std::size_t count_ = 0;
  bool standardDate_ = false;
};

}  // namespace quarlo
