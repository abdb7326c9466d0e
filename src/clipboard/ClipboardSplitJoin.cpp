// Split and Join. Split counts the lines before building any row, so a text over the line
// limit costs one scan and leaves nothing half-built; each line's cells are moved into its
// row, so a 100 MB text is held about twice at the peak (the text and the grid).
#include "clipboard/ClipboardSplitJoin.h"

#include <vector>

#include "clipboard/ClipboardLimits.h"
#include "model/FieldsAndLinesParser.h"

namespace quarlo {
namespace {

// Turns a text into a ragged grid and a grid back into a text, keeping no state between calls.
// Splitting walks the separators twice, once to count and once to cut, and both walks must step
// over them in the same way because the count alone ends the cutting loop. Joining reserves an
// estimated size, then appends cells and separators in order.
std::int64_t countLines(std::string_view text, std::string_view separator) {
  if (separator.empty()) return 1;
  std::int64_t lines = 1;
  // Matches do not overlap: "aaa" cut at "aa" has one separator and so two lines, "" and "a".
  for (std::size_t at = text.find(separator); at != std::string_view::npos; at = text.find(separator, at)) {
    ++lines;
    at += separator.size();
  }
  return lines;
}

}  // namespace

SplitResult splitClipboardText(std::string_view text, std::string_view lineSeparator,
                               std::string_view columnSeparator, bool removeQuotes) {
  SplitResult result;
  const std::int64_t lines = countLines(text, lineSeparator);
  if (lines > clipboard_limits::kMaxLines) {
    result.status = SplitResult::Status::kTooManyLines;
    result.count = lines;
    return result;
  }
  result.rows.reserve(static_cast<std::size_t>(lines));
  const std::string_view quote = removeQuotes ? "\"" : "";
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (std::int64_t number = 1; number <= lines; ++number) {
    std::size_t end = lineSeparator.empty() ? std::string_view::npos : text.find(lineSeparator, start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(start, end - start);
    // After the last line this lies past the end of the text ("a;b" cut at ";" finishes with start
    // 4 and size 3), where substr would throw; the loop's line count ends it first.
    start = end + lineSeparator.size();

    fields.clear();
    if (columnSeparator.empty() || line.empty()) {
      fields.emplace_back(line);
    } else {
      FieldsAndLinesParser::findFieldsInLine(line, fields, columnSeparator, quote);
      // Keeps the rule that a row built here has at least one cell.
      if (fields.empty()) fields.emplace_back();
    }
    if (static_cast<std::int64_t>(fields.size()) > clipboard_limits::kMaxColumns) {
      result.status = SplitResult::Status::kTooManyColumns;
      result.count = static_cast<std::int64_t>(fields.size());
      result.line = number;
      return result;
    }
    result.rows.emplace_back(std::make_move_iterator(fields.begin()), std::make_move_iterator(fields.end()));
  }
  return result;
}

std::string joinClipboardGrid(const Grid& grid, std::string_view lineSeparator, std::string_view columnSeparator,
                              bool addQuotes) {
  std::string out;
  std::size_t size = 0;
  for (const GridRow& row : grid) {
    // An estimate, not the exact length: one row "a", "b" with one-character separators gives 1 +
    // 2 + 2 = 5 for the 3 characters of "a,b". Doubled inner quotes are not counted, so the string
    // may still have to grow.
    size += lineSeparator.size() + row.size() * (columnSeparator.size() + (addQuotes ? 2 : 0));
    for (const std::string& cell : row) size += cell.size();
  }
  out.reserve(size);
  for (std::size_t r = 0; r < grid.size(); ++r) {
    if (r > 0) out += lineSeparator;
    const GridRow& row = grid[r];
    for (std::size_t c = 0; c < row.size(); ++c) {
      if (c > 0) out += columnSeparator;
      if (addQuotes) {
        FieldsAndLinesParser::appendQuotedField(out, row[c]);
      } else {
        out += row[c];
      }
    }
  }
  return out;
}

}  // namespace quarlo
