// The operation windows' defaults: what a window shows for an argument its record lacks (or
// holds no number in), for the windows of the main window and of the clipboard window alike,
// which is why the table lives below both. Texts not named here show as the empty text.
// The run, the descriptions and the job store keep tables of their own; where a window
// shows something else than a run would read (Set Number of Columns shows the selected
// file's column count), the difference is the window's.
#pragma once

#include <cstdint>

#include "model/OperationArguments.h"

namespace quarlo::windowDefaults {

// Every check box of a flag word starts off.
inline constexpr std::int64_t flags = 0;

// Initial and Final: no encoding code, for which the encoding pop-ups select their first item
// (UTF-8, as a run would read it); the write mode Overwrite.
inline constexpr std::int64_t decodeEncoding = 0;
inline constexpr std::int64_t encodeEncoding = 0;
inline constexpr std::int64_t outputWriteMode = writeMode::Overwrite;

// Replace Character: the listed characters.
inline constexpr std::int64_t replaceCharacterKind = 0;

// Skip, Trim and Replace Line and Column, and the grid's Trim and Replace: skip if blank,
// trim a string from both sides, replace a string.
inline constexpr std::int64_t editType = 0;
inline constexpr std::int64_t trimFromWhere = 0;

// Join Lines.
inline constexpr std::int64_t linesToJoin = 0;

// Set Number of Columns shows the selected file's column count; this without one.
inline constexpr std::int64_t columnCountWithoutFile = 0;

// Reformat Column: a Date in date format 1, time format 1, no digits.
inline constexpr std::int64_t reformatKind = reformatAs::Date;
inline constexpr std::int64_t reformatFormat = 1;
inline constexpr std::int64_t reformatTimeFormat = 1;
inline constexpr std::int64_t reformatDigits = 0;

// The grid's Fill: a text.
inline constexpr std::int64_t fillType = 0;

}  // namespace quarlo::windowDefaults
