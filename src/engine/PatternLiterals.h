// What the literal text of an LDML date pattern asks of any text a strict parse reads with
// it. ICU's non-lenient parse matches each literal character before a field exactly, and a
// run of white space there against at least one white space character of the text. A text
// that lacks one of those characters, or has no white space where the pattern needs some,
// cannot be read with that pattern, so a reading cascade passes over the form without asking
// ICU: most values fail most forms of a cascade, and a failing parse costs about as much as a
// successful one.
//
// What a pattern asks is worked out once, when the pattern is first used, and asked of texts
// after that: a cascade tries its patterns on every value.
#pragma once

#include <string>

#include <unicode/unistr.h>

namespace quarlo {

class PatternLiterals {
 public:
  PatternLiterals() = default;  // an empty pattern's, which asks nothing
  explicit PatternLiterals(const icu::UnicodeString& pattern);

  /// False only when a strict parse with the pattern cannot read the whole of `text`.
  bool mayRead(const icu::UnicodeString& text) const;

 private:
  std::u16string required_;     // the literal characters before a field, each once
  bool requiresSpace_ = false;  // white space comes before a field
};

}  // namespace quarlo
