// The literal texts every match of a regular expression holds, worked out once per pattern,
// so that a line without one of them is passed over without asking ICU: a job of thousands
// of Replace Line operations asks each of them of every line, and most lines hold a match of
// few. "colou?r" holds "colo" and "r", "INV-[0-9]+/\d{4}" holds "inv-" and "/"; an
// alternation at the top ("a|b") and anything this reading does not know (inline flags,
// look-around, back references, \x{..} and the other escapes of code points, \Q..\E) give no
// texts, and the pattern goes to ICU for every line as before.
//
// Case matters: every match holds each text's bytes. Ignoring case, the texts are those of
// ASCII characters; a match holds each in some case of its letters, unless the line holds a
// character outside ASCII whose folding takes part of one (ß for "ss", ſ for "s", the Kelvin
// sign for "k"): such a line goes to ICU. A character that stands for a bad byte of the line
// (U+FFFD) is never taken into a text, for a bad byte does not hold its bytes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/FewCharacters.h"

namespace quarlo {

class RegexLiterals {
 public:
  RegexLiterals() = default;  // asks nothing of a line
  /// The texts of `pattern` (ICU syntax, UTF-8) as searched with or without `caseSensitive`.
  RegexLiterals(std::string_view pattern, bool caseSensitive);

  /// False only when no match of the pattern can lie in `line` (UTF-8).
  bool mayMatch(std::string_view line) const;

  /// The texts every match holds (ignoring case, in lower case).
  const std::vector<std::string>& texts() const { return texts_; }

 private:
  /// Whether `line` holds `text`, in any case of its ASCII letters.
  static bool holdsIgnoringCase(std::string_view line, std::string_view text);

  std::vector<std::string> texts_;
  bool caseSensitive_ = true;
  FewCharacters caseTwins_;  // ignoring case: characters outside ASCII folding to a part of a text
};

}  // namespace quarlo
