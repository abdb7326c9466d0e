// The characters outside ASCII that a caseless search may take for a part of a pattern of
// ASCII: ß for "ss", ſ for "s", the Kelvin sign for "k". A text that holds none of them can
// be searched in its bytes, ASCII letter for ASCII letter; the few that do are left to ICU.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include <unicode/umachine.h>

namespace quarlo {

class CaseTwins {
 public:
  void add(UChar32 c);
  bool empty() const { return twins_.empty(); }
  /// Whether `text` (UTF-8) holds one of them.
  bool inText(std::string_view text) const;

 private:
  std::vector<UChar32> twins_;
  std::array<bool, 256> leads_{};  // the first bytes of their UTF-8, so that most bytes are passed over
};

}  // namespace quarlo
