// Split (102) and Join (902) as pure functions between the clipboard text and the grid. The
// workspace records them, reports their messages and keeps the undo copy.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "clipboard/ClipboardGrid.h"

namespace quarlo {

struct SplitResult {
  enum class Status {
    kSplit,           // every line became a row
    kTooManyLines,    // more lines than the limit; `rows` is empty and the grid must stay as it was
    kTooManyColumns,  // a line gave more cells than the limit; `rows` holds the lines before it
  };
  Status status = Status::kSplit;
  Grid rows;
  std::int64_t count = 0;  // lines (kTooManyLines) or cells of the refused line (kTooManyColumns)
  std::int64_t line = 0;   // one-based number of the refused line (kTooManyColumns)
};

/// Cuts `text` into lines at every exact occurrence of `lineSeparator` (none when empty; a
/// text ending in the separator gives a last, empty line), then each line into cells with
/// the field splitter at `columnSeparator` (each line one cell when empty), quoted by the
/// double quote when `removeQuotes`. An empty line gives a row of one empty cell.
SplitResult splitClipboardText(std::string_view text, std::string_view lineSeparator,
                               std::string_view columnSeparator, bool removeQuotes);

/// Each row's cells joined by `columnSeparator`, the rows joined by `lineSeparator` with
/// nothing after the last; with `addQuotes` every cell is quoted, inner quotes doubled.
std::string joinClipboardGrid(const Grid& grid, std::string_view lineSeparator, std::string_view columnSeparator,
                              bool addQuotes);

}  // namespace quarlo
