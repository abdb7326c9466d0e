// The regular expressions that are one bracketed class of ASCII letters, digits and ranges
// of them, perhaps negated, with a count: [0-9]+, [a-z], [^0-9]{2,}, [A-F0-9]{4}. Such a
// pattern matches exactly what a scan of the bytes finds. A character outside ASCII is never
// in a class of ASCII (nor ever out of a negated one), and its bytes are never ASCII; with
// one class and a greedy count, ICU's leftmost match is the start of the first run of class
// characters long enough, as long as the count allows. A negated class counts the characters
// outside ASCII as ICU reads UTF-8, each bad sequence of bytes one U+FFFD. Ignoring case, the class also takes
// the other case of its letters, and the few characters outside ASCII that ICU's case
// closure adds (ſ for s, the Kelvin sign for k) send a text that holds them to ICU.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>

#include "model/FewCharacters.h"

namespace quarlo {

class ByteClassPattern {
 public:
  /// The pattern's class and count, or nullopt for any other pattern. A count is +, {n},
  /// {n,} or {n,m} with 1 <= n <= m, or none (one character).
  static std::optional<ByteClassPattern> of(std::string_view pattern, bool caseSensitive);

  /// Whether `text` can be searched with find(): unless it holds one of the characters
  /// outside ASCII that ignoring case brings into the class.
  bool searches(std::string_view text) const { return !twins_.inText(text); }

  /// The byte range [first, second) of the first match at or after byte `from` (a character
  /// boundary), if any.
  std::optional<std::pair<std::size_t, std::size_t>> find(std::string_view text, std::size_t from) const;

 private:
  std::array<bool, 256> members_{};  // by byte; in a negated class, every byte outside ASCII
  std::size_t least_ = 1;            // characters, not bytes
  std::size_t most_ = 1;             // 0: no bound
  FewCharacters twins_;
};

}  // namespace quarlo
