// The widths of the grid view's columns. A narrow grid (up to 5 columns) shares the width
// left of the line-number column, so a few columns fill the window; a wider one gets columns
// of a fixed 100 points, scrolled sideways. The share is kept up on resizing only while the
// view has fewer than 6 columns counting the line-number column, so a 5-column grid keeps the
// widths it was laid out with.
#pragma once

#include <cstddef>

namespace quarlo {

/// The data columns of the view and the width of each (all data columns are equally wide).
struct GridColumnLayout {
  std::size_t dataColumnCount = 0;
  double dataColumnWidth = 0;
  bool operator==(const GridColumnLayout&) const = default;
};

/// The layout for a grid `gridWidth` cells wide (the longest row) in a view `viewWidth`
/// wide whose line-number column is `lineNumberColumnWidth` wide: no data column for a grid
/// without cells; the width left shared out up to 5 columns (never below 0); else 100 each.
GridColumnLayout resizeClipboardTableViewColumns(std::size_t gridWidth, double viewWidth, double lineNumberColumnWidth);

/// Whether resizing the view lays its columns out again: while it has fewer than 6 columns,
/// the line-number column included.
bool refitsColumnsOnResize(std::size_t tableColumnCount);

/// The width that fits one data column to its content, given the widest of its texts:
/// that width plus 6 points, and never below 40.
double sizeToFitColumnWidth(double widestTextWidth);

}  // namespace quarlo
