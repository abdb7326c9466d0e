// Clipboard grids (clipboard/ClipboardGrid.h) written as short texts, for the grid tests and
// the grid view tests:
//   "a,b/c"   two rows: [a, b] and [c]
//   "a,/~"    [a, ""] and a row without cells ("~")
//   "''"      one row holding one empty cell (so is an empty row text between two "/")
//   ""        a grid without rows
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

#include "clipboard/ClipboardGrid.h"

namespace quarlo::testing {

inline Grid grid(std::string_view text) {
  Grid rows;
  if (text.empty()) return rows;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = std::min(text.find('/', start), text.size());
    const std::string_view row = text.substr(start, end - start);
    GridRow cells;
    if (row == "''") {
      cells.emplace_back();
    } else if (row != "~") {
      std::size_t cellStart = 0;
      for (;;) {
        const std::size_t comma = std::min(row.find(',', cellStart), row.size());
        cells.emplace_back(row.substr(cellStart, comma - cellStart));
        if (comma == row.size()) break;
        cellStart = comma + 1;
      }
    }
    rows.push_back(std::move(cells));
    if (end == text.size()) return rows;
    start = end + 1;
  }
}

/// The text form of `rows`, as grid() reads it.
inline std::string gridText(const Grid& rows) {
  std::string out;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    if (r > 0) out += '/';
    if (rows[r].empty()) out += '~';
    if (rows[r].size() == 1 && rows[r][0].empty()) out += "''";
    for (std::size_t c = 0; c < rows[r].size(); ++c) {
      if (c > 0) out += ',';
      out += rows[r][c];
    }
  }
  return out;
}

}  // namespace quarlo::testing
