// The sizes the clipboard workspace accepts. They bound what a Refresh loads and what a
// Split produces, and with that the memory a grid can take.
#pragma once

#include <cstdint>

namespace quarlo::clipboard_limits {

/// Longest clipboard text a Refresh loads, in UTF-16 code units.
inline constexpr std::int64_t kMaxCharacters = 100000000;
/// Most lines a Split produces.
inline constexpr std::int64_t kMaxLines = 1048576;
/// Most cells a Split produces from one line.
inline constexpr std::int64_t kMaxColumns = 16384;

}  // namespace quarlo::clipboard_limits
