// The grid engine's defaults: what performing a grid operation takes an argument as when its
// record lacks it (or holds no number where one is read). A replayed or restored record may
// lack any of them; an Edit Cell without a place names no cell and is refused. Texts not
// named here read as the empty text. The clipboard window's forms fill from the windows'
// table instead (model/WindowDefaults.h), the descriptions from their own.
#pragma once

#include <cstdint>

namespace quarlo::gridDefaults {

// Split, Join, Trim and Replace: every flag off.
inline constexpr std::int64_t flags = 0;
// Trim and Replace: trim a string from both sides, replace a string.
inline constexpr std::int64_t editType = 0;
inline constexpr std::int64_t trimFromWhere = 0;
// Fill: a text.
inline constexpr std::int64_t fillType = 0;
// Edit Cell: no line, no column.
inline constexpr std::int64_t editCellRow = -1;
inline constexpr std::int64_t editCellColumn = -1;
// The grid's Join Lines and Join Columns: no count, which joins nothing.
inline constexpr std::int64_t cellsToJoin = 0;

}  // namespace quarlo::gridDefaults
