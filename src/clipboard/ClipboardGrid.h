// The clipboard grid: ordered rows of cell texts, rows of different lengths allowed (a
// ragged grid), and the routines every structural grid operation is built from: the width,
// transposition, moving rows by one place and merging rows. Column operations transpose the
// grid, apply the row routine and transpose back.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/IndexSet.h"

namespace quarlo {

using GridRow = std::vector<std::string>;
using Grid = std::vector<GridRow>;

/// The grid width: the length of the longest row, 0 for a grid without cells.
std::size_t maxRowLength(const Grid& grid);

/// Appends to `destination` one row per column c of `source` (0 .. width-1) made of the
/// source rows' cell c in row order, with an empty cell where a row has no cell c. A source
/// without cells appends nothing.
void transformClipboardDataArray(const Grid& source, Grid& destination);
/// The transposition of `source`, moving its texts instead of copying them.
Grid transposedGrid(Grid&& source);

/// Moves the rows named by `indexes` one place down (or up), each maximal run as a block,
/// the row it passes taking the freed place. Returns the rows' new indexes, or nullopt when
/// nothing can move: an empty set, a move down whose last index is at or beyond the last
/// row, a move up whose first index is 0, or (so that a selection kept across an undo never
/// moves rows that are gone) a move up naming an index beyond the last row.
std::optional<IndexSet> moveIndexes(const IndexSet& indexes, Grid& rows, bool down);

/// Appends `source` to `destination` with the rows named by `selectedIndexes` merged into
/// one row: each column's selected cells in top-to-bottom order joined by `mergeString`, at
/// the first selected row's place (merging up) or where the last selected row stands once
/// the others are gone (merging down); `selectedIndexes` becomes that place. Indexes beyond
/// the source are ignored; when none is left, or the source has no cells, nothing is merged:
/// the rows are appended unchanged (no cells: nothing at all) and the set stays as it was.
void mergeRows(const Grid& source, Grid& destination, std::string_view mergeString, IndexSet& selectedIndexes,
               bool down);

}  // namespace quarlo
