// The 2-D selection and its cell string. The writer and the reader are kept side by side
// because every record that names cells depends on them agreeing; the reader also has to
// survive hand-edited or corrupted job files, so it skips what it cannot read instead of
// failing.
#include "clipboard/TwoDimensionalMutableIndexSet.h"

#include <optional>
#include <vector>

#include "model/LineNumbers.h"
#include "model/Localized.h"
#include "model/OperationRecord.h"
#include "model/TextSplit.h"

namespace quarlo {
namespace {

constexpr std::string_view kLinesLabel = "Lines: ";
constexpr std::string_view kColumnsLabel = "Columns: ";
constexpr std::string_view kCellsLabel = "Cells: ";

// A one-based number of the text as a zero-based index; nullopt for numbers below 1 (zero,
// negative, or no digits at all), which the writer never produces.
std::optional<std::uint64_t> zeroBasedIndex(std::string_view text) {
  const std::int64_t value = integerValueOfText(text).value_or(0);
  if (value < 1) return std::nullopt;
  return static_cast<std::uint64_t>(value - 1);
}

// "a - b" adds a-1 .. b-1 only when b > a (so "3 - 3" adds nothing); "a" adds a-1.
void readRangeList(std::string_view text, IndexSet& into) {
  for (std::string_view item : splitAt(text, ", ")) {
    const std::vector<std::string_view> pieces = splitAt(item, " - ");
    if (pieces.size() == 1) {
      if (const auto index = zeroBasedIndex(pieces[0])) into.add(*index);
      continue;
    }
    if (pieces.size() != 2) continue;
    const auto first = zeroBasedIndex(pieces[0]);
    const auto last = zeroBasedIndex(pieces[1]);
    if (first && last && *last > *first) into.addRange(*first, *last);
  }
}

}  // namespace

TwoDimensionalMutableIndexSet::TwoDimensionalMutableIndexSet(std::string_view cellString) {
  if (cellString.empty()) return;
  for (std::string_view part : splitAt(cellString, "; ")) {
    if (part.starts_with(kCellsLabel)) {
      for (std::string_view item : splitAt(part.substr(kCellsLabel.size()), "+")) {
        const std::vector<std::string_view> pieces = splitAt(item, ",");
        if (pieces.size() != 2 || !pieces[0].starts_with("(") || !pieces[1].ends_with(")")) continue;
        const auto row = zeroBasedIndex(pieces[0].substr(1));
        const auto column = zeroBasedIndex(pieces[1]);
        if (row && column) addRowIndex(*row, *column);
      }
    } else if (part.starts_with(kLinesLabel)) {
      readRangeList(part.substr(kLinesLabel.size()), infRowIndexSet_);
    } else if (part.starts_with(kColumnsLabel)) {
      readRangeList(part.substr(kColumnsLabel.size()), infColumnIndexSet_);
    }
  }
}

void TwoDimensionalMutableIndexSet::addRowIndex(std::uint64_t row, std::uint64_t column) {
  rowIndexDictionary_[row].add(column);
}

void TwoDimensionalMutableIndexSet::addInfiniteRowIndexesInRange(std::uint64_t first, std::uint64_t length) {
  if (length > 0) infRowIndexSet_.addRange(first, first + (length - 1));
}

void TwoDimensionalMutableIndexSet::addInfiniteColumnIndexesInRange(std::uint64_t first, std::uint64_t length) {
  if (length > 0) infColumnIndexSet_.addRange(first, first + (length - 1));
}

void TwoDimensionalMutableIndexSet::removeRowIndex(std::uint64_t row, std::uint64_t column) {
  const auto entry = rowIndexDictionary_.find(row);
  if (entry != rowIndexDictionary_.end()) entry->second.remove(column);
}

void TwoDimensionalMutableIndexSet::removeRowIndex(std::uint64_t row) {
  infRowIndexSet_.remove(row);
  rowIndexDictionary_.erase(row);
}

void TwoDimensionalMutableIndexSet::removeColumnIndex(std::uint64_t column) {
  infColumnIndexSet_.remove(column);
  for (auto& [row, columns] : rowIndexDictionary_) columns.remove(column);
}

bool TwoDimensionalMutableIndexSet::containsRowIndex(std::uint64_t row, std::uint64_t column) const {
  if (infRowIndexSet_.contains(row) || infColumnIndexSet_.contains(column)) return true;
  const auto entry = rowIndexDictionary_.find(row);
  return entry != rowIndexDictionary_.end() && entry->second.contains(column);
}

std::string TwoDimensionalMutableIndexSet::stringPlus1FromInfiniteIndexSet(const IndexSet& set) {
  // The range text is exactly the written form of a line-number list.
  return stringPlus1FromIndexSet(set);
}

std::string TwoDimensionalMutableIndexSet::stringPlus1FromAllIndexes() const {
  std::string out;
  const auto beginPart = [&out](std::string_view label) {
    if (!out.empty()) out += "; ";
    out += localized(label);
  };
  if (!infRowIndexSet_.empty()) {
    beginPart(kLinesLabel);
    out += stringPlus1FromInfiniteIndexSet(infRowIndexSet_);
  }
  if (!infColumnIndexSet_.empty()) {
    beginPart(kColumnsLabel);
    out += stringPlus1FromInfiniteIndexSet(infColumnIndexSet_);
  }
  bool anyCell = false;
  for (const auto& [row, columns] : rowIndexDictionary_) {
    for (const IndexSet::Range& run : columns.ranges()) {
      for (std::uint64_t column = run.first;; ++column) {
        if (!anyCell) beginPart(kCellsLabel);
        else out += '+';
        anyCell = true;
        out += '(' + std::to_string(row + 1) + ", " + std::to_string(column + 1) + ')';
        if (column == run.last) break;
      }
    }
  }
  return out;
}

}  // namespace quarlo
