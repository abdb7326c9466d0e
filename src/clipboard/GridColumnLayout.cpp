// Column widths of the grid view.
#include "clipboard/GridColumnLayout.h"

#include <algorithm>

namespace quarlo {
namespace {

constexpr std::size_t kMostSharedColumns = 5;
constexpr double kWideGridColumnWidth = 100;
constexpr std::size_t kFewestColumnsKeptOnResize = 6;
constexpr double kNarrowestFittedColumn = 40;
constexpr double kFittedColumnMargin = 6;

}  // namespace

GridColumnLayout resizeClipboardTableViewColumns(std::size_t gridWidth, double viewWidth, double lineNumberColumnWidth) {
  // Leaves before the division below, which would otherwise divide by zero.
  if (gridWidth == 0) return {};
  if (gridWidth > kMostSharedColumns) return {gridWidth, kWideGridColumnWidth};
  // A view narrower than its line-number column gives 0 rather than a negative width.
  const double left = std::max(0.0, viewWidth - lineNumberColumnWidth);
  // For example, a view 640 wide with a 40 wide line-number column gives 3 data columns 200 each.
  return {gridWidth, left / static_cast<double>(gridWidth)};
}

bool refitsColumnsOnResize(std::size_t tableColumnCount) { return tableColumnCount < kFewestColumnsKeptOnResize; }

double sizeToFitColumnWidth(double widestTextWidth) {
  // A text 30 wide gives 36, raised to 40; one 50 wide gives 56.
  return std::max(kNarrowestFittedColumn, widestTextWidth + kFittedColumnMargin);
}

}  // namespace quarlo
