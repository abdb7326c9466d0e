// The two kinds of search the line and column operations run on UTF-8 texts, each prepared
// once per file and then used for every line: an ICU regular expression (LineRegex) and a
// literal text that may ignore letter case (LiteralText). Lines are handed to ICU as UTF-8
// through UText, so finding costs no conversion; positions come back as byte offsets.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <unicode/regex.h>
#include <unicode/unistr.h>

namespace quarlo {

class LineRegex {
 public:
  /// Compiles `pattern` (ICU syntax); without `caseSensitive` it ignores letter case. An
  /// empty or invalid pattern gives an object that is not valid() and finds nothing.
  LineRegex(std::string_view pattern, bool caseSensitive);
  LineRegex(LineRegex&&) noexcept;
  LineRegex& operator=(LineRegex&&) noexcept;
  ~LineRegex();

  bool valid() const { return matcher_ != nullptr; }
  /// True when the expression matches anywhere in `text`.
  bool foundIn(std::string_view text);
  /// Byte range [first, second) of the first match at or after byte `from`, if any.
  std::optional<std::pair<std::size_t, std::size_t>> find(std::string_view text, std::size_t from);
  /// Replaces every match in `text` by the ICU replacement template `replacement` ($0, $1...).
  /// Returns false, leaving `text` as it was, when the template cannot be applied.
  bool replaceAll(std::string& text, const icu::UnicodeString& replacement);

 private:
  std::unique_ptr<icu::RegexPattern> pattern_;
  std::unique_ptr<icu::RegexMatcher> matcher_;  // reset to each text; one user at a time
};

class LiteralText {
 public:
  /// `text` searched for literally; without `caseSensitive` letter case is ignored (full
  /// case folding, so a match may differ in length from `text`).
  LiteralText(std::string_view text, bool caseSensitive);

  bool empty() const { return text_.empty(); }
  /// True when the text occurs anywhere in `in` (never for an empty text).
  bool foundIn(std::string_view in);
  /// Bytes of `in` matched by the text at its start, or nullopt.
  std::optional<std::size_t> prefixLength(std::string_view in);
  /// Byte offset where a match that ends at the end of `in` starts, or nullopt.
  std::optional<std::size_t> suffixStart(std::string_view in);
  /// Every occurrence in `in`, searched from the start without overlapping, replaced by
  /// `with` (taken literally).
  void replaceAll(std::string& in, std::string_view with);

 private:
  std::string text_;
  // Case-insensitive search runs through ICU with the text escaped: anywhere, anchored at the
  // start, anchored at the end. Unused when case matters.
  std::optional<LineRegex> anywhere_, atStart_, atEnd_;
};

/// `text` with every character that ICU's regular expressions treat specially escaped, so
/// that the result matches `text` literally.
std::string escapedForRegex(std::string_view text);

}  // namespace quarlo
