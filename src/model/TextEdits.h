// The two edits that Trim Line / Trim Column and Replace Line / Replace Column make to one
// text, each prepared once per file from its record's arguments (patterns compiled, sets
// built) and then applied to every line or field. Lines and fields are UTF-8.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <unicode/uniset.h>
#include <unicode/unistr.h>

#include "model/TextPatterns.h"

namespace quarlo {

/// The run of characters of `set` to remove at the start of `text` (or at its end with
/// `fromEnd`), as a byte count; 0 when the first (last) character is not in the set.
std::size_t longestRangeOfCharactersInSet(const icu::UnicodeSet& set, std::string_view text, bool fromEnd);

/// The platform's white space: the space separators and tab, without line breaks.
const icu::UnicodeSet& whitespaceSet();

class TextTrim {
 public:
  enum What : std::int64_t { String = 0, Characters = 1, Whitespace = 2, RegularExpression = 3 };
  enum Where : std::int64_t { BothSides = 0, FromStart = 1, FromEnd = 2 };

  /// `what` and `where` as stored in the record; `argument` is the string, the characters or
  /// the expression. Unknown kinds give a trim that changes nothing.
  TextTrim(std::int64_t what, std::int64_t where, std::string_view argument, bool caseSensitive);

  void apply(std::string& text);

  /// True when the trim only cuts characters off the ends, so trimmed() can serve.
  bool trimsEndsOnly() const { return what_ != RegularExpression; }
  /// What apply() leaves of `text`, as a part of it; only when trimsEndsOnly().
  std::string_view trimmed(std::string_view text);

 private:

  std::int64_t what_;
  std::int64_t where_;
  std::optional<LiteralText> string_;     // String
  std::optional<icu::UnicodeSet> set_;    // Characters (Whitespace uses whitespaceSet())
  std::optional<LineRegex> regex_;        // RegularExpression
};

class TextReplace {
 public:
  enum Type : std::int64_t { String = 0, RegularExpression = 1 };

  /// Replaces `find` by `with` (a literal, or an ICU template for expressions). An empty
  /// `find`, an invalid expression or an unknown type gives a replace that changes nothing.
  TextReplace(std::int64_t type, std::string_view find, std::string_view with, bool caseSensitive);

  void apply(std::string& text);

  /// apply() without changing `text`: true when the result differs from it (or may), with the
  /// result in `out`; false when `text` is the result, `out` then unspecified.
  bool replaceInto(std::string_view text, std::string& out);

 private:
  std::string with_;
  std::optional<LiteralText> string_;
  std::optional<LineRegex> regex_;
  icu::UnicodeString template_;
};

}  // namespace quarlo
