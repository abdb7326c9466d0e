// Text as the clipboard window's views show it: a text longer than any view can usefully
// show is cut after kMaxShownBytes bytes (at a character boundary) and ends in an ellipsis,
// so that one huge line or cell cannot make every repaint lay out megabytes of text.
#pragma once

#include <cstddef>
#include <string_view>

#include <QString>

namespace quarlo {

inline constexpr std::size_t kMaxShownBytes = 10000;

inline QString shownText(std::string_view text) {
  if (text.size() <= kMaxShownBytes) return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  std::size_t length = kMaxShownBytes;
  while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) --length;  // whole characters
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(length)) + QChar(0x2026);
}

}  // namespace quarlo
