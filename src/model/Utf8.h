// Small UTF-8 helpers for texts held as std::string. The system counts positions and lengths
// in UTF-16 code units, so these convert between the two counts. Input is assumed to be
// well-formed UTF-8 (every text in the core was decoded by the reader or came from a record).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace quarlo::utf8 {

/// Bytes of the sequence that starts with `lead` (1 for a stray continuation byte).
inline std::size_t sequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

/// Number of UTF-16 code units of `text` (a 4-byte sequence counts 2).
inline std::size_t utf16Length(std::string_view text) {
  std::size_t units = 0;
  for (unsigned char c : text) {
    if ((c & 0xC0) != 0x80) ++units;  // one per lead byte
    if (c >= 0xF0) ++units;           // the low surrogate of a 4-byte sequence
  }
  return units;
}

/// The code point starting at byte `i`; advances `i` past it.
inline char32_t decode(std::string_view text, std::size_t& i) {
  const auto lead = static_cast<unsigned char>(text[i]);
  const std::size_t n = sequenceLength(lead);
  if (n == 1 || i + n > text.size()) {
    ++i;
    return lead;
  }
  char32_t cp = lead & (0x7F >> n);
  for (std::size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
  i += n;
  return cp;
}

/// `bytes` as well-formed UTF-8: every ill-formed or truncated sequence (its maximal part)
/// becomes U+FFFD, as text from outside (standard input, a clipboard) must be valid before
/// the core treats it as text.
std::string validated(std::string_view bytes);

/// Appends the UTF-8 form of `cp` to `out`.
inline void append(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

}  // namespace quarlo::utf8
