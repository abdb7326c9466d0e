// What the literal text of an LDML date pattern asks of any text a strict parse reads with
// it. ICU's non-lenient parse matches each literal character before a field exactly, and a
// run of white space there against at least one white space character of the text. A text
// that lacks one of those characters, or has no white space where the pattern needs some,
// cannot be read with that pattern, so a reading cascade passes over the form without asking
// ICU: most values fail most forms of a cascade, and a failing parse costs about as much as a
// successful one.
//
// What a pattern asks is worked out once, when the pattern is first used, and what a text holds
// once for the text (TextCharacters): a cascade tries a dozen patterns on every value, and each
// then asks a few bits of the text instead of walking it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include <unicode/unistr.h>

namespace quarlo {

/// A set of ASCII characters, a bit for each.
using AsciiSet = std::array<std::uint64_t, 2>;

/// The set of the ASCII characters of `characters`.
constexpr AsciiSet asciiSetOf(std::u16string_view characters) {
  AsciiSet set{};
  for (const char16_t c : characters) {
    if (c < 0x80) set[c >> 6] |= std::uint64_t{1} << (c & 63);
  }
  return set;
}

/// Which ASCII characters a text holds, and whether it holds any other, found in one pass.
class TextCharacters {
 public:
  /// For `text`, which must outlive this. Inline, so that a caller that puts the sets of two
  /// parts together takes them from registers.
  explicit TextCharacters(const icu::UnicodeString& text) : text_(&text) {
    // Without branches on the characters, which differ from text to text. Dates are nearly
    // always ASCII, so the pass takes every unit for ASCII, and only a text found to hold
    // others is passed again, leaving them out of the set.
    const char16_t* units = text.getBuffer();
    const int32_t length = text.length();
    std::uint64_t low = 0;
    std::uint64_t high = 0;
    unsigned all = 0;
    for (int32_t i = 0; i < length; ++i) {
      const unsigned c = units[i];
      const std::uint64_t bit = std::uint64_t{1} << (c & 63);
      const std::uint64_t inHigh = 0 - std::uint64_t{(c >> 6) & 1};
      low |= bit & ~inHigh;
      high |= bit & inHigh;
      all |= c;
    }
    nonAscii_ = all >= 0x80;
    if (nonAscii_) {
      low = 0;
      high = 0;
      for (int32_t i = 0; i < length; ++i) {
        const unsigned c = units[i];
        const std::uint64_t bit = std::uint64_t{c < 0x80} << (c & 63);
        const std::uint64_t inHigh = 0 - std::uint64_t{(c >> 6) & 1};
        low |= bit & ~inHigh;
        high |= bit & inHigh;
      }
    }
    ascii_ = {low, high};
  }
  /// For `text`, of ASCII only, which must outlive this, whose characters are `ascii`.
  TextCharacters(const icu::UnicodeString& text, const AsciiSet& ascii) : text_(&text), ascii_(ascii) {}
  /// For `text`, which must outlive this, made of two parts whose characters are `first` and
  /// `second`: a text cut in two, whose parts are read on their own too, is scanned once.
  TextCharacters(const icu::UnicodeString& text, const TextCharacters& first, const TextCharacters& second)
      : text_(&text),
        ascii_{first.ascii_[0] | second.ascii_[0], first.ascii_[1] | second.ascii_[1]},
        nonAscii_(first.nonAscii_ || second.nonAscii_) {}

  const icu::UnicodeString& text() const { return *text_; }
  /// The ASCII characters of the text.
  const AsciiSet& ascii() const { return ascii_; }
  /// Whether every ASCII character of `characters` is in the text.
  bool hasAll(const AsciiSet& characters) const {
    return (characters[0] & ~ascii_[0]) == 0 && (characters[1] & ~ascii_[1]) == 0;
  }
  /// Whether any ASCII character of `characters` is in the text.
  bool hasAny(const AsciiSet& characters) const {
    return (characters[0] & ascii_[0]) != 0 || (characters[1] & ascii_[1]) != 0;
  }
  bool hasNonAscii() const { return nonAscii_; }
  /// Whether the text may hold a letter: an ASCII letter, or any unit outside ASCII.
  bool mayHaveLetter() const { return nonAscii_ || hasAny(kAsciiLetters); }

  static constexpr AsciiSet kAsciiLetters = asciiSetOf(u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");

 private:
  const icu::UnicodeString* text_;
  AsciiSet ascii_{};
  bool nonAscii_ = false;
};

class PatternLiterals {
 public:
  PatternLiterals() = default;  // an empty pattern's, which asks nothing
  explicit PatternLiterals(const icu::UnicodeString& pattern);

  /// False only when a strict parse with the pattern cannot read the whole of the text.
  /// Inline: a cascade asks it of every attempt, and most texts are all ASCII.
  bool mayRead(const TextCharacters& text) const {
    if (!text.hasAll(requiredAscii_)) return false;
    if (!text.hasNonAscii()) return requiredOther_.empty() && (!requiresSpace_ || text.hasAny(kAsciiSpaces));
    return mayReadBeyondAscii(text);
  }
  bool mayRead(const icu::UnicodeString& text) const { return mayRead(TextCharacters(text)); }

  /// The ASCII characters whose presence mayRead() looks at in a text of ASCII only: two
  /// such texts that hold the same of these get the same answer, whatever else they hold.
  AsciiSet askedAscii() const {
    return requiresSpace_ ? AsciiSet{requiredAscii_[0] | kAsciiSpaces[0], requiredAscii_[1] | kAsciiSpaces[1]}
                          : requiredAscii_;
  }

 private:
  static constexpr AsciiSet kAsciiSpaces = asciiSetOf(u"\t\n\v\f\r ");
  /// mayRead() of a text with characters outside ASCII, once its ASCII ones are there.
  bool mayReadBeyondAscii(const TextCharacters& text) const;

  // The literal characters before a field, each once: those of ASCII as a set, the others
  // as they come.
  AsciiSet requiredAscii_{};
  std::u16string requiredOther_;
  bool requiresSpace_ = false;  // white space comes before a field
};

}  // namespace quarlo
