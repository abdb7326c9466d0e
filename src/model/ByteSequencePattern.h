// The regular expressions that are one sequence of single characters, each with its count,
// in groups that take no count, with anchors and word boundaries between them:
// "([12][0-9]{3})-[0-9]{2}", "^\s*LOT7[0-9]*;", "\bSKU-\d+\b", "colou?r", "(\w+)@(\w+)\.com".
// They are matched in the bytes of a line, without ICU, with ICU's results. ICU searches
// such a pattern the way a backtracking walk does, leftmost start first, each count taken as
// greedy, lazy or possessive as it says; with no alternation and no counted group there is
// exactly one way to try them, so the walk here finds ICU's match and ICU's groups.
//
// What each character of the pattern matches among ASCII is asked of ICU itself, once: the
// same pattern piece compiled with the same flags and tried on each of the 128 characters, so
// classes, \d, \w, \s, the dot and letter case come out as ICU reads them. Outside ASCII the
// walk does not follow ICU's properties, so it takes a line that holds a byte outside ASCII
// only when no piece can match a character outside ASCII (literal ASCII characters and
// bracketed sets of them, not negated), when every match takes at least one character (so
// that a match starts and ends only next to ASCII bytes) and when there is no word boundary
// (whose test looks at the neighbouring characters, letters outside ASCII among them).
// Ignoring case, a line holding a character outside ASCII whose folding holds a character
// the pattern matches (ſ for s, the Kelvin sign for k, ß for s) goes to ICU as well. A line
// with a bad byte holds a byte outside ASCII, and no piece of such a pattern matches it.
// Like ICU's, a search ends with MatchStopped once its thread's stop flag is set
// (MatchStop.h).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "model/FewCharacters.h"

namespace quarlo {

class ByteSequencePattern {
 public:
  /// The pattern's sequence, or nullopt for a pattern of another form. `pattern` must be
  /// one that ICU compiles with these flags.
  static std::optional<ByteSequencePattern> of(std::string_view pattern, bool caseSensitive);

  /// Whether `text` can be searched with find() and findNext().
  bool searches(std::string_view text) const;

  /// Looks for the first match at or after byte `from`; its groups are then group(n).
  bool find(std::string_view text, std::size_t from);
  /// The match after the last one found in `text`, as ICU's repeated finds take it: after
  /// a match of no characters, the search starts one character further on.
  bool findNext(std::string_view text);
  /// The number of groups the pattern has, as ICU counts them.
  int groupCount() const { return static_cast<int>(groups_.size()) - 1; }
  /// Byte range of group `n` of the last match (0: the whole match).
  std::pair<std::int64_t, std::int64_t> group(int n) const { return groups_[static_cast<std::size_t>(n)]; }

 private:
  using ByteSet = std::array<bool, 256>;
  struct Node {
    enum Kind { Characters, GroupStart, GroupEnd, LineStart, LineEnd, TextEnd, WordBoundary, NotWordBoundary } kind;
    std::size_t set = 0;  // Characters: index into sets_
    std::size_t least = 1, most = 1;  // Characters: the count; most 0 has no bound
    enum Mode { Greedy, Lazy, Possessive } mode = Greedy;
    int group = 0;  // GroupStart, GroupEnd
  };
  class Reader;

  bool prefixAt(const unsigned char* bytes, std::size_t length, std::size_t at) const;
  bool matchesFrom(std::size_t node, std::size_t at);
  bool matchesAt(std::size_t at);
  bool isWordAt(std::size_t at) const;
  bool isLineEndAt(std::size_t at) const;

  std::vector<Node> nodes_;
  std::vector<ByteSet> sets_;
  ByteSet starts_{};  // bytes a match can start with; every byte when a match may be empty
  // The sets of the first characters of every match, as far as the pattern fixes them:
  // "([12][0-9]{3})-" five, "\bSKU-\d+" five. A place where they do not follow holds no match.
  std::vector<ByteSet> prefix_;
  // A place in the prefix that holds one byte ("-" in the first): the search looks for that
  // byte with memchr, which passes over most of a line at once.
  std::optional<std::pair<std::size_t, char>> anchorByte_;
  bool mayBeEmpty_ = false;
  bool anchored_ = false;  // a match can start only at the start of the text
  bool asciiLinesOnly_ = false;
  FewCharacters caseTwins_;
  ByteSet word_{};

  // Steps of the walk; the stop flag is looked at once in 65536 of them.
  static constexpr std::uint32_t kStopCheckMask = 0xFFFF;
  std::uint32_t steps_ = 0;

  std::string_view text_;  // during a search
  std::vector<std::pair<std::int64_t, std::int64_t>> groups_;
};

}  // namespace quarlo
