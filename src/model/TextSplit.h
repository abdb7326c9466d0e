// Cutting a short text, such as a column list or a cell string, into its pieces.
#pragma once

#include <string_view>
#include <vector>

namespace quarlo {

/// The pieces of `text` between occurrences of `separator`, in order, empty pieces kept: "a,,b"
/// gives "a", "", "b" and the empty text gives one empty piece. The pieces point into `text`.
/// `separator` must not be empty.
inline std::vector<std::string_view> splitAt(std::string_view text, std::string_view separator) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  for (std::size_t at = text.find(separator); at != std::string_view::npos; at = text.find(separator, start)) {
    pieces.push_back(text.substr(start, at - start));
    start = at + separator.size();
  }
  pieces.push_back(text.substr(start));
  return pieces;
}

}  // namespace quarlo
