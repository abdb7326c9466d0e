/*
 * Each new character goes into a list and its first UTF-8 byte is marked in a table, so the search
 * decodes only at marked bytes.
 */
#include "model/FewCharacters.h"

#include <algorithm>
#include <cstdint>

#include <unicode/utf8.h>

namespace quarlo {

void FewCharacters::add(UChar32 c) {
  if (std::find(characters_.begin(), characters_.end(), c) != characters_.end()) return;
  characters_.push_back(c);
  std::uint8_t lead[U8_MAX_LENGTH];
  int32_t length = 0;
  U8_APPEND_UNSAFE(lead, length, c);
  leads_[lead[0]] = true;
}

bool FewCharacters::inText(std::string_view text) const {
  if (characters_.empty()) return false;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  const auto length = static_cast<int32_t>(text.size());
  for (int32_t at = 0; at < length;) {
    if (!leads_[bytes[at]]) {
      ++at;
      continue;
    }
    UChar32 c;
    // A marked byte is not yet a match: ſ (C5 BF) and ō (C5 8D) share 0xC5, so the whole decoded
    // character decides.
    U8_NEXT(bytes, at, length, c);
    if (std::find(characters_.begin(), characters_.end(), c) != characters_.end()) return true;
  }
  return false;
}

}  // namespace quarlo
