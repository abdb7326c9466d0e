/*
 * Keeps a list of characters and tells whether a UTF-8 text holds one, decoding only where a byte
 * could start one.
 */
#include "model/CaseTwins.h"

#include <algorithm>
#include <cstdint>

#include <unicode/utf8.h>

namespace quarlo {

void CaseTwins::add(UChar32 c) {
  if (std::find(twins_.begin(), twins_.end(), c) != twins_.end()) return;
  twins_.push_back(c);
  std::uint8_t lead[U8_MAX_LENGTH];
  int32_t length = 0;
  U8_APPEND_UNSAFE(lead, length, c);
  leads_[lead[0]] = true;
}

bool CaseTwins::inText(std::string_view text) const {
  if (twins_.empty()) return false;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  const auto length = static_cast<int32_t>(text.size());
  for (int32_t at = 0; at < length;) {
    if (!leads_[bytes[at]]) {
      ++at;
      continue;
    }
    UChar32 c;
    // The lead byte alone does not decide: ō (C5 8D) starts like ſ (C5 BF). U8_NEXT also advances
    // `at`; malformed bytes give a negative c.
    U8_NEXT(bytes, at, length, c);
    if (std::find(twins_.begin(), twins_.end(), c) != twins_.end()) return true;
  }
  return false;
}

}  // namespace quarlo
