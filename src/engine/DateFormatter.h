// One date formatter: an ICU date format in the environment's locale and time zone, set
// either by a date style and a time style (short, medium, long, or none) or by an LDML
// pattern, and used both to read texts and to write points in time.
//
// Reading is strict, as the formatters of the platform we follow are: a text is read only
// when the whole of it matches (ICU's plain parse accepts a prefix, so "H:m" would take
// "20:13:01" as 20:13), and non-leniently (a lenient parse lets the medium style read
// "2018-8-16" as a nonsense date, which would break the reading cascades). Fields the text
// does not give come from the default day, 2000-01-01 00:00 in the formatter's time zone, so
// a time of day is read as that time on that day. Two-digit years are read in the century
// that starts 80 years before the environment's "now".
//
// The locale's styles put a narrow no-break space (U+202F) before AM/PM and no-break spaces
// elsewhere, which nobody types: reading treats them and the plain blank as the same
// character, in the pattern and in the text. Writing keeps the locale's own characters.
//
// Texts and points of number patterns ("yyyy-M-d H:m:s" and the like) are turned into each
// other without ICU's calendar, from the zone's offset spans (ZoneOffsetSpan), except near a
// change of the zone's offset.
//
// Setting styles or a fixed pattern is cheap (what reading and writing with the locale's
// style patterns and with the cascades' patterns need is worked out once per formatter), so
// one formatter can be reconfigured for every attempt of a cascade.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <unicode/calendar.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include "engine/DateEnvironment.h"
#include "engine/NumericDatePattern.h"
#include "engine/PatternLiterals.h"
#include "engine/ZoneOffsetSpan.h"

namespace quarlo {

/// A point in time: milliseconds since 1970-01-01 UTC, as ICU counts it.
using DatePoint = UDate;

/// A text as formatters read it, prepared once for all the attempts of a cascade: its no-break
/// spaces taken as blanks, and which characters it holds.
class ReadableText {
 public:
  /// For `text`, which must outlive this.
  explicit ReadableText(const icu::UnicodeString& text);
  /// For `text`, which must outlive this, whose characters are known: `characters`, of `text`.
  ReadableText(const icu::UnicodeString& text, const TextCharacters& characters);
  ReadableText(const ReadableText&) = delete;
  ReadableText& operator=(const ReadableText&) = delete;

  const icu::UnicodeString& text() const { return characters_.text(); }
  const TextCharacters& characters() const { return characters_; }

 private:
  // When the text has no-break spaces; left unmade otherwise, as a cascade makes several
  // readable texts for every value.
  std::optional<icu::UnicodeString> folded_;
  TextCharacters characters_;
};

class DateFormatter {
 public:
  /// Style numbers as the reformat format numbers use them.
  enum Style : int { None = 0, Short = 1, Medium = 2, Long = 3 };

  /// A formatter with neither date nor time part (an empty pattern). With `span`, local time
  /// is worked out in that one rather than in a span of its own: it must be of the
  /// environment's zone and outlive the formatter. Formatters that share one save work: a
  /// point one has just read, another writes from the fields the span kept.
  explicit DateFormatter(const DateEnvironment& environment, ZoneOffsetSpan* span = nullptr);
  ~DateFormatter();
  DateFormatter(const DateFormatter&) = delete;
  DateFormatter& operator=(const DateFormatter&) = delete;

  Style dateStyle() const { return dateStyle_; }
  Style timeStyle() const { return timeStyle_; }
  /// True when the pattern was set directly rather than by the styles.
  bool hasCustomPattern() const { return customPattern_; }
  const icu::UnicodeString& pattern() const { return current_->pattern; }

  /// Uses the locale's pattern for this pair of styles (either may be None).
  void setStyles(Style dateStyle, Style timeStyle);
  /// Uses `pattern`; the styles become None.
  void setPattern(const icu::UnicodeString& pattern);
  /// setPattern() for a pattern of static storage, as the reading cascades have: what reading
  /// and writing with it need is worked out at its first use and kept.
  void setFixedPattern(const char16_t* pattern);

  /// The locale's pattern for a pair of styles, whatever this formatter is set to.
  const icu::UnicodeString& stylePattern(Style dateStyle, Style timeStyle);

  /// False only when reading `text` with the current pattern must fail: the text lacks the
  /// pattern's literals, or has no letters where AM or PM must be read. Inline, as a cascade
  /// asks it before every attempt and most attempts end here.
  bool mayRead(const ReadableText& text) const { return mayRead(text.characters()); }
  /// mayRead() of a text of these characters.
  bool mayRead(const TextCharacters& characters) const {
    const Prepared& current = *current_;
    return !current.pattern.isEmpty() && current.literals.mayRead(characters) &&
           !(current.readsMarker && markersHaveLetters_ && !characters.mayHaveLetter());
  }

  /// The ASCII characters whose presence mayRead() looks at with the current pattern, for a
  /// text of ASCII only: the pattern's literals, white space where it asks for some, and the
  /// letters where it reads AM or PM and every marker has a letter. Two texts of ASCII that
  /// hold the same of these get the same answer.
  AsciiSet askedAscii() const {
    AsciiSet asked = current_->literals.askedAscii();
    if (current_->readsMarker && markersHaveLetters_) {
      asked[0] |= TextCharacters::kAsciiLetters[0];
      asked[1] |= TextCharacters::kAsciiLetters[1];
    }
    return asked;
  }

  /// A slot for a reading cascade to keep what askedAscii() gives over all of its attempts,
  /// which depends on the locale's patterns and so on the formatter: nullopt until the
  /// cascade keeps it there; `cascade` names the cascade, by the address of its forms.
  std::optional<AsciiSet>& cascadeAskedAscii(const void* cascade);

  /// A slot for a reading cascade to keep, for texts of ASCII characters only, which of its
  /// attempts pass mayRead() on a text of `characters` (the characters its attempts ask
  /// about, cascadeAskedAscii()): for such texts that depends on nothing else, and a column's
  /// texts mostly share a few such sets (time stamps differ in their digits, which no
  /// cascade's literals hold), so a cascade works it out once and then tries only those. 0
  /// until the cascade keeps something there; `cascade` names the cascade, by the address of
  /// its forms. Inline: each cascade asks it of every value.
  std::uint32_t& rememberedAttempts(const void* cascade, const AsciiSet& characters) {
    const std::uint64_t hash = (characters[0] * 0x9E3779B97F4A7C15ULL) ^ (characters[1] * 0xC2B2AE3D27D4EB4FULL) ^
                               (reinterpret_cast<std::uintptr_t>(cascade) * 0xD6E8FEB86659FD93ULL);
    RememberedAttempts& entry = rememberedAttempts_[hash >> 58];
    if (entry.cascade != cascade || entry.characters != characters) entry = {cascade, characters, 0};
    return entry.attempts;
  }

  /// The point in time `text` names, or nullopt unless the whole text matches the current
  /// pattern and names a valid date.
  std::optional<DatePoint> parse(const icu::UnicodeString& text);
  std::optional<DatePoint> parse(const ReadableText& text) {
    DatePoint point = 0;
    if (parseInto(text, point)) return point;
    return std::nullopt;
  }
  /// parse() with the point handed back in `point`: false, with `point` left alone, when the
  /// text is not read. A cascade asks this of every attempt, and an optional handed back from
  /// a call is stored and loaded again in pieces that stall the load.
  bool parseInto(const ReadableText& text, DatePoint& point);
  /// What parse() of a text gives when it is decided without the text: a point, none, or
  /// undecided.
  enum class Parsed { kPoint, kNone, kUndecided };
  /// parse() of the text that "yyyy-M-d" writes for `date` (as numberFieldsOf() gave it)
  /// followed by `rest`, a text that starts with a blank and whose characters together with
  /// the date's are `characters`, for as far as the current pattern decides it from the
  /// numbers alone: a date-time whose date part was read and written back that way is read
  /// without writing its date into the text and reading it again. kPoint with the point in
  /// `point`; undecided when the numbers do not decide, and then parse() of the text does.
  Parsed parseAfterStandardDate(const LocalFields& date, const icu::UnicodeString& rest,
                                const TextCharacters& characters, DatePoint& point);

  /// The local fields the current pattern writes `point` from, when it writes it in ASCII
  /// digits from the zone's spans (a number pattern in a locale of ASCII digits, years 1583
  /// to 9999); else nullopt.
  std::optional<LocalFields> numberFieldsOf(DatePoint point);

  /// `point` written with the current pattern, as UTF-8.
  std::string format(DatePoint point);
  /// format() into `out`, whose storage is reused: a column's values are written one after
  /// the other into the same text.
  void assignFormatted(DatePoint point, std::string& out);
  /// `point` written with the current pattern, appended to `out`.
  void format(DatePoint point, icu::UnicodeString& out);

 private:
  // What reading and writing with one pattern need, worked out once for it: a cascade sets a
  // pattern for every attempt on every value, and most attempts are decided from these alone.
  struct Prepared {
    icu::UnicodeString pattern;
    icu::UnicodeString reading;                 // `pattern` with plain blanks for no-break spaces
    PatternLiterals literals;                   // what `reading` asks of a text
    bool readsMarker = false;                   // `reading` has an AM/PM field
    std::optional<NumericDatePattern> numbers;  // `reading`'s form, when its fields are numbers
    bool writesNumbers = false;                 // `numbers` writes `pattern`, in ASCII digits
  };
  Prepared prepared(const icu::UnicodeString& pattern) const;
  /// The styles' pattern, prepared.
  const Prepared& styled(Style dateStyle, Style timeStyle);
  /// Hands `pattern` to ICU, unless it holds it already.
  void apply(const icu::UnicodeString& pattern);
  /// Sets the write calendar to `point`; false when it cannot be.
  bool setWriteCalendar(DatePoint point);
  /// `point`'s fields written as numbers at `out` (at most kMostWritten bytes); 0 when ICU
  /// writes them instead.
  std::size_t numbersWritten(DatePoint point, char* out);
  /// The write calendar written by ICU with the current pattern, appended to `out`.
  void icuWrite(icu::UnicodeString& out);
  /// The point the number fields just read name (numericFields_), in `point`; false when they
  /// name no valid date.
  bool numbersPoint(DatePoint& point);
  /// The parse calendar in the formatter's zone, at the default day.
  void resetParseCalendar();
  /// The point the parse calendar's fields name, in `point`; false when they name no valid
  /// date.
  bool parsedPoint(DatePoint& point);

  struct RememberedAttempts {
    const void* cascade = nullptr;
    AsciiSet characters{};
    std::uint32_t attempts = 0;
  };
  std::array<RememberedAttempts, 64> rememberedAttempts_{};  // by a hash of the cascade and set
  // Of the four reading cascades, as they come.
  std::array<std::pair<const void*, std::optional<AsciiSet>>, 4> cascadeAskedAscii_{};

  Style dateStyle_ = None;
  Style timeStyle_ = None;
  bool customPattern_ = false;
  Prepared custom_;                      // the pattern set by setPattern()
  const Prepared* current_ = &custom_;   // the pattern in use
  std::array<std::unique_ptr<Prepared>, 16> styles_;  // [date * 4 + time], at first use
  std::vector<std::pair<const char16_t*, std::unique_ptr<Prepared>>> fixed_;  // by setFixedPattern()
  std::array<std::pair<const char16_t*, const Prepared*>, 32> recentFixed_{};  // of fixed_, by address
  NumericDatePattern::Fields numericFields_;  // what a number pattern read last
  icu::Locale locale_;
  std::unique_ptr<icu::TimeZone> zone_;
  std::unique_ptr<icu::SimpleDateFormat> format_;
  icu::UnicodeString applied_;  // the pattern format_ holds
  std::unique_ptr<icu::Calendar> formatCalendar_;  // set to each point written
  std::unique_ptr<icu::Calendar> parseCalendar_;  // reset to the default day before each parse
  std::optional<ZoneOffsetSpan> ownSpan_;  // when the formatter was given none
  ZoneOffsetSpan* span_;  // local time in zone_ without a calendar, where it can be
  bool gregorian_ = false;           // the calendar, in which numbers are read without ICU
  bool markersHaveLetters_ = false;  // every AM/PM marker of the locale has a letter
  bool latinDigits_ = false;         // the locale writes numbers in ASCII digits
};

}  // namespace quarlo
