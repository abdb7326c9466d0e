// Grid routines shared by the structural operations. All of them run in time linear in the
// number of cells (plus a binary search per row into the index set's runs), so a grid of a
// million rows stays responsive; none of them indexes a cell without checking the row's
// length, because rows may be ragged.
#include "clipboard/ClipboardGrid.h"

#include <algorithm>

namespace quarlo {

std::size_t maxRowLength(const Grid& grid) {
  std::size_t width = 0;
  for (const GridRow& row : grid) width = std::max(width, row.size());
  return width;
}

void transformClipboardDataArray(const Grid& source, Grid& destination) {
  const std::size_t width = maxRowLength(source);
  destination.reserve(destination.size() + width);
  for (std::size_t c = 0; c < width; ++c) {
    GridRow column;
    column.reserve(source.size());
    for (const GridRow& row : source) column.push_back(c < row.size() ? row[c] : std::string());
    destination.push_back(std::move(column));
  }
}

Grid transposedGrid(Grid&& source) {
  const std::size_t width = maxRowLength(source);
  Grid result(width);
  for (GridRow& column : result) column.reserve(source.size());
  for (GridRow& row : source) {
    for (std::size_t c = 0; c < width; ++c) {
      result[c].push_back(c < row.size() ? std::move(row[c]) : std::string());
    }
    GridRow().swap(row);  // free each source row as soon as it is consumed
  }
  source.clear();
  return result;
}

std::optional<IndexSet> moveIndexes(const IndexSet& indexes, Grid& rows, bool down) {
  if (indexes.empty()) return std::nullopt;
  const std::uint64_t count = rows.size();
  const std::uint64_t first = *indexes.firstIndex();
  const std::uint64_t last = *indexes.lastIndex();
  if (down ? last + 1 >= count : (first == 0 || last >= count)) return std::nullopt;

  // Runs are maximal and never adjacent, so the row each run passes belongs to no other run
  // and the runs can be rotated one after another with positions taken from before the move.
  IndexSet moved;
  const auto begin = rows.begin();
  for (const IndexSet::Range& run : indexes.ranges()) {
    const auto i = static_cast<std::ptrdiff_t>(run.first);
    const auto j = static_cast<std::ptrdiff_t>(run.last);
    if (down) {
      std::rotate(begin + i, begin + j + 1, begin + j + 2);
      moved.addRange(run.first + 1, run.last + 1);
    } else {
      std::rotate(begin + i - 1, begin + i, begin + j + 1);
      moved.addRange(run.first - 1, run.last - 1);
    }
  }
  return moved;
}

void mergeRows(const Grid& source, Grid& destination, std::string_view mergeString, IndexSet& selectedIndexes,
               bool down) {
  const std::size_t width = maxRowLength(source);
  if (width == 0) return;
  IndexSet merging = selectedIndexes;
  merging.removeRange(source.size(), IndexSet::kMaxIndex);
  if (merging.empty()) {
    destination.insert(destination.end(), source.begin(), source.end());
    return;
  }

  const std::uint64_t anchor = down ? *merging.lastIndex() : *merging.firstIndex();
  const GridRow& anchorRow = source[anchor];
  GridRow merged(width);
  if (down) {
    // Merging down puts each selected cell in front of what was merged below it; building
    // the same text from the top avoids prepending, which would be quadratic for long runs.
    for (const IndexSet::Range& run : merging.ranges()) {
      for (std::uint64_t r = run.first; r <= run.last && r != anchor; ++r) {
        const GridRow& row = source[r];
        for (std::size_t c = 0; c < row.size(); ++c) {
          merged[c] += row[c];
          merged[c] += mergeString;
        }
      }
    }
    for (std::size_t c = 0; c < anchorRow.size(); ++c) merged[c] += anchorRow[c];
  } else {
    std::copy(anchorRow.begin(), anchorRow.end(), merged.begin());
    for (const IndexSet::Range& run : merging.ranges()) {
      for (std::uint64_t r = std::max(run.first, anchor + 1); r <= run.last; ++r) {
        const GridRow& row = source[r];
        for (std::size_t c = 0; c < row.size(); ++c) {
          merged[c] += mergeString;
          merged[c] += row[c];
        }
      }
    }
  }

  const std::size_t start = destination.size();
  for (std::uint64_t r = 0; r < source.size(); ++r) {
    if (!merging.contains(r)) destination.push_back(source[r]);
  }
  const std::uint64_t place = down ? anchor + 1 - merging.count() : anchor;
  destination.insert(destination.begin() + static_cast<std::ptrdiff_t>(start + place), std::move(merged));
  selectedIndexes = IndexSet{place};
}

}  // namespace quarlo
