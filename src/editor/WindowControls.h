// What every operation window does with its controls, shared by the form structs: a pop-up
// selects an item by tag, a check box is one bit of a flag word, a number field is read as
// its integer value, a separator combo box shows the backslash form of its separator.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quarlo {

/// Selects the item tagged `value` of a pop-up whose items carry the tags first..last.
/// A value no item carries leaves the selection as it was, as a pop-up does.
inline void selectPopUpTag(std::int64_t& selectedTag, std::int64_t value, std::int64_t first,
                           std::int64_t last) {
  if (value >= first && value <= last) selectedTag = value;
}

/// `flags` with the bits of `mask` set when `on`, cleared otherwise; other bits kept.
inline std::int64_t withFlag(std::int64_t flags, std::int64_t mask, bool on) {
  return on ? (flags | mask) : (flags & ~mask);
}

/// The integer value of a number field's text: 0 when it is empty or holds no number.
std::int64_t numberFieldValue(std::string_view text);

/// The text a number field shows for `value`.
std::string numberFieldText(std::int64_t value);

}  // namespace quarlo
