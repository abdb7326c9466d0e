// The flag bits of the IntArg1 flag words of operation records, by the operation that reads
// them. A flag is set when all bits of its mask are set (OperationRecord::hasFlag).
#pragma once

#include <cstdint>

namespace quarlo::flag {

/// True when all bits of `mask` are set in the flag word `flags`.
inline constexpr bool isSet(std::int64_t flags, std::int64_t mask) { return (flags & mask) == mask; }

// Initial (101), and the grid's Split (102).
inline constexpr std::int64_t SplitLines = 1;     // split the contents into lines at Arg1
inline constexpr std::int64_t SplitColumns = 16;  // split lines into columns at Arg2
inline constexpr std::int64_t RemoveQuotes = 32;  // double quotes group and are removed

// Final (901), and the grid's Join (902), which has only AddQuotes.
inline constexpr std::int64_t AddQuotes = 1;         // quote every output field
inline constexpr std::int64_t LeadingSeparator = 2;  // a line separator before each file's output

// Skip, Trim and Replace Line, Trim and Replace Column, and the grid's Trim and Replace.
inline constexpr std::int64_t CaseSensitive = 1;

// Reformat Column (303).
inline constexpr std::int64_t UseReplacementText = 1;  // Arg2 for a value that cannot be read

}  // namespace quarlo::flag
