// Every character that case folding changes, with its full folding, worked out from ICU's
// data once: the caseless searches ask which characters outside ASCII may match a part of a
// text (ß for "ss", the Kelvin sign for "k", Ō for "ō").
#pragma once

#include <string>
#include <vector>

#include <unicode/umachine.h>

namespace quarlo {

struct CaseFolding {
  UChar32 character;
  std::string folded;       // UTF-8
  bool severalCharacters;   // `folded` is more than one character
};

/// The foldings, in code point order; made at first use.
const std::vector<CaseFolding>& caseFoldings();

}  // namespace quarlo
