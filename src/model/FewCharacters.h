// A few characters looked for in UTF-8 texts, as the caseless searches ask: whether a text
// holds one of the characters outside ASCII that ignoring case may take for a part of a
// pattern of ASCII (ß for "ss", ſ for "s", the Kelvin sign for "k"), or one of those without
// which a pattern cannot match at all (Ō or ō for "Ōsaka"). Most bytes of a text are passed
// over by their first byte alone.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include <unicode/umachine.h>

namespace quarlo {

class FewCharacters {
 public:
  void add(UChar32 c);
  bool empty() const { return characters_.empty(); }
  /// Whether `text` (UTF-8) holds one of them.
  bool inText(std::string_view text) const;

 private:
  std::vector<UChar32> characters_;
  std::array<bool, 256> leads_{};  // the first bytes of their UTF-8
};

}  // namespace quarlo
