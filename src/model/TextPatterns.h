// The two kinds of search the line and column operations run on UTF-8 texts, each prepared
// once per file and then used for every line: an ICU regular expression (LineRegex) and a
// literal text that may ignore letter case (LiteralText). Lines are handed to ICU as UTF-8
// through UText, so finding costs no conversion; positions come back as byte offsets. Most
// searches of either kind never reach ICU: an expression of one class of ASCII characters is
// matched in the bytes (ByteClassPattern), and so is one sequence of characters with counts
// in most lines (ByteSequencePattern), and a caseless literal in the bytes or character
// by character, except in the few texts whose characters fold into more than one that could
// be a part of the match; ICU decides those, and every other expression, but only for texts
// that hold the literal texts every match of the expression holds (RegexLiterals). Every
// search that may take long, by ICU or in the bytes, ends with MatchStopped once the stop
// flag of its thread's MatchStopScope is set (MatchStop.h).
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <unicode/regex.h>
#include <unicode/unistr.h>

#include "model/ByteClassPattern.h"
#include "model/ByteSequencePattern.h"
#include "model/FewCharacters.h"
#include "model/RegexLiterals.h"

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
  /// Returns whether `text` was replaced; false when nothing matched or the template cannot
  /// be applied, `text` then left as it was.
  bool replaceAll(std::string& text, const icu::UnicodeString& replacement);
  /// replaceAll without changing `text`: true with the result in `out` when something matched
  /// and the template could be applied; false when `text` stays as it is.
  bool replaceInto(std::string_view text, const icu::UnicodeString& replacement, std::string& out);

 private:
  /// A replacement template of text and references to groups by one digit ("<$0>", "$2-$1"):
  /// literals[0], group groups[0], literals[1], ... literals.back().
  struct Replacement {
    std::vector<std::string> literals;  // UTF-8
    std::vector<int> groups;
    /// Appends the replacement of one match of `text`; `group(n)` gives group n's byte range,
    /// -1 where it took no part.
    template <typename Group>
    void appendTo(std::string& out, std::string_view text, const Group& group) const;
  };
  /// The template `replacement` as a Replacement, or null when ICU must apply it (escapes,
  /// named groups, numbers of two digits or of groups the pattern lacks). Remembered for the
  /// last template asked about.
  const Replacement* replacementOf(const icu::UnicodeString& replacement);
  /// Writes `text` into `out` with every match replaced, the first one found already:
  /// `group(n)` gives the current match's group n and `next()` finds the next match.
  /// replaceInto by ICU over UTF-16, for a template only ICU applies, once a match is known.
  bool replaceOverUtf16(std::string_view text, const icu::UnicodeString& replacement, std::string& out);
  template <typename Group, typename Next>
  static void replaceEachMatch(std::string_view text, const Replacement& replacement, const Group& group,
                               const Next& next, std::string& out);

  std::unique_ptr<icu::RegexPattern> pattern_;
  std::unique_ptr<icu::RegexMatcher> matcher_;  // reset to each text; one user at a time
  std::optional<ByteClassPattern> byteClass_;   // the pattern's, when it has that form: no ICU
  std::optional<ByteSequencePattern> sequence_; // likewise
  RegexLiterals literals_;                      // a text without them holds no match
  icu::UnicodeString lastTemplate_;
  bool lastTemplateKnown_ = false;
  std::optional<Replacement> lastReplacement_;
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
  /// replaceAll without changing `in`: true with the result in `out` when there was an
  /// occurrence, false when `in` stays as it is.
  bool replaceInto(std::string_view in, std::string_view with, std::string& out);

 private:
  /// Whether `in` is searched without ICU while case is ignored: the text is ASCII and `in`
  /// holds none of caseTwins_, so a match lies in its ASCII bytes, letter for letter.
  bool matchesByBytes(std::string_view in) const;
  /// Whether `in` holds none of anchors_, without which a text outside ASCII cannot match.
  bool cannotMatch(std::string_view in) const;
  /// Whether `in` is searched without ICU, character by character, while case is ignored: the
  /// text is not ASCII and `in` holds none of foldTwins_.
  bool matchesByFolding(std::string_view in) const;
  /// Where a match starting at byte `at` of `in` ends, its characters folded one by one.
  std::optional<std::size_t> foldedMatchEnd(std::string_view in, std::size_t at) const;
  /// The first such match at or after `from`.
  std::optional<std::pair<std::size_t, std::size_t>> findFolded(std::string_view in, std::size_t from) const;
  void prepareFolded();
  /// Whether the text matches `in` at byte `at`, ignoring ASCII case; only when matchesByBytes().
  bool equalsIgnoringCase(std::string_view in, std::size_t at) const;
  /// The first such match at or after `from`, or npos.
  std::size_t findIgnoringCase(std::string_view in, std::size_t from) const;

  std::string text_;
  // Case-insensitive search runs through ICU with the text escaped: anywhere, anchored at the
  // start, anchored at the end. Unused when case matters.
  std::optional<LineRegex> anywhere_, atStart_, atEnd_;
  std::optional<std::string> asciiLower_;  // the text in lower case, when it is ASCII and case is ignored
  FewCharacters caseTwins_;                // characters outside ASCII that may match a part of it
  // Ignoring case, a text outside ASCII: its folding; the characters that fold to more than one
  // character, the folding of which is a part of it; and the characters of which every match
  // holds one, those whose folding holds the first character outside ASCII of its folding.
  std::u32string folded_;
  FewCharacters foldTwins_;
  FewCharacters anchors_;
};

/// `text` with every character that ICU's regular expressions treat specially escaped, so
/// that the result matches `text` literally.
std::string escapedForRegex(std::string_view text);

}  // namespace quarlo
