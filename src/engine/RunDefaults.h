// The run's defaults: what a run (a job run or a preview) takes an argument as when the record
// lacks it, or holds no number where a number is read. Every reader in the engine applies
// these and no other, and text arguments not named here read as the empty text. The
// descriptions, the operation windows and the job store keep tables of their own: a Final
// without a file name, for one, runs as having no name but is described as writing
// "output.txt".
#pragma once

#include <cstdint>

#include "model/Encodings.h"
#include "model/OperationArguments.h"

namespace quarlo::runDefaults {

// Initial (101).
inline constexpr std::int64_t initialFlags = 0;
inline constexpr std::int64_t decodeEncoding = encoding::UTF8;

// Final (901).
inline constexpr std::int64_t finalFlags = 0;
inline constexpr std::int64_t encodeEncoding = encoding::UTF8;
inline constexpr std::int64_t outputWriteMode = writeMode::Overwrite;

// Replace Character (150): the listed characters.
inline constexpr std::int64_t replaceCharacterKind = 0;

// Skip, Trim and Replace Line, Trim and Replace Column: not case-sensitive; skip if blank,
// trim a string from both sides, replace a string.
inline constexpr std::int64_t editFlags = 0;
inline constexpr std::int64_t editType = 0;
inline constexpr std::int64_t trimFromWhere = 0;

// Join Lines (251): no joining.
inline constexpr std::int64_t linesToJoin = 0;

// Reformat Column (303): as a Date in date format 1 (time format 1), no replacement text.
inline constexpr std::int64_t reformatFlags = 0;
inline constexpr std::int64_t reformatKind = reformatAs::Date;
inline constexpr std::int64_t reformatFormat = 1;
inline constexpr std::int64_t reformatTimeFormat = 1;
inline constexpr std::int64_t reformatDigits = 0;

// Set Initial and Set Final Number of Columns (351, 361).
inline constexpr std::int64_t columnCount = 0;

}  // namespace quarlo::runDefaults
