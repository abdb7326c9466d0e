/*
 * Walks ICU's set of characters that case folding changes, on the first call only, and gives later
 * callers the same vector.
 */
#include "model/CaseFoldings.h"

#include <unicode/uniset.h>
#include <unicode/unistr.h>

namespace quarlo {

const std::vector<CaseFolding>& caseFoldings() {
  static const std::vector<CaseFolding>* foldings = [] {
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeSet changing(u"[:Changes_When_Casefolded:]", status);
    auto* found = new std::vector<CaseFolding>();
    for (int32_t range = 0; range < changing.getRangeCount(); ++range) {
      for (UChar32 c = changing.getRangeStart(range); c <= changing.getRangeEnd(range); ++c) {
        icu::UnicodeString folded(c);
        std::string utf8;
        folded.foldCase().toUTF8String(utf8);
        // foldCase changed `folded` in place, so this counts the folding's code points: ß gives
        // "ss", 2, hence true.
        found->push_back({c, std::move(utf8), folded.countChar32() > 1});
      }
    }
    return found;
  }();
  return *foldings;
}

}  // namespace quarlo
