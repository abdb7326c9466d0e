// TwoDimensionalMutableIndexSet: the selection of the clipboard grid. It holds single cells
// (row, column) plus whole rows and whole columns ("infinite" rows and columns, which contain
// every cell of that row or column however long the grid is), and writes and reads its text
// form, the cell string ("Lines: 1 - 3; Columns: 2; Cells: (1, 5)"), which grid operation
// records carry so that a replayed record touches the same cells.
//
// The three members are independent: nothing merges a single cell into an infinite row that
// covers it, and no removal shifts other indexes. The set knows nothing of the grid's size.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "model/IndexSet.h"

namespace quarlo {

class TwoDimensionalMutableIndexSet {
 public:
  /// An empty set.
  TwoDimensionalMutableIndexSet() = default;
  /// The set named by a cell string. Parts and items that cannot be read are skipped, and an
  /// item naming a number below 1 adds nothing, so no text can put a negative index in.
  explicit TwoDimensionalMutableIndexSet(std::string_view cellString);

  void addRowIndex(std::uint64_t row, std::uint64_t column);
  void addInfiniteRowIndex(std::uint64_t row) { infRowIndexSet_.add(row); }
  /// Adds the infinite rows first .. first+length-1; nothing for a zero length.
  void addInfiniteRowIndexesInRange(std::uint64_t first, std::uint64_t length);
  void addInfiniteColumnIndex(std::uint64_t column) { infColumnIndexSet_.add(column); }
  void addInfiniteColumnIndexesInRange(std::uint64_t first, std::uint64_t length);

  /// Removes the single cell, keeping the row's (possibly now empty) cell entry; infinite
  /// rows and columns stay, so a cell they cover stays contained.
  void removeRowIndex(std::uint64_t row, std::uint64_t column);
  /// Removes the infinite row and the row's whole cell entry.
  void removeRowIndex(std::uint64_t row);
  /// Removes the infinite column and the column from every cell entry.
  void removeColumnIndex(std::uint64_t column);
  void removeAllInfiniteRowIndexes() { infRowIndexSet_.clear(); }
  void removeAllInfiniteColumnIndexes() { infColumnIndexSet_.clear(); }
  void removeAllInfiniteIndexes() {
    removeAllInfiniteRowIndexes();
    removeAllInfiniteColumnIndexes();
  }
  /// Drops every cell entry; infinite rows and columns stay.
  void removeNonInfiniteIndexes() { rowIndexDictionary_.clear(); }
  void removeAllIndexes() {
    removeAllInfiniteIndexes();
    removeNonInfiniteIndexes();
  }

  /// True when the row or the column is infinite, or the row's cell entry holds the column.
  bool containsRowIndex(std::uint64_t row, std::uint64_t column) const;
  bool containsInfiniteRowIndex(std::uint64_t row) const { return infRowIndexSet_.contains(row); }
  bool containsInfiniteColumnIndex(std::uint64_t column) const { return infColumnIndexSet_.contains(column); }
  /// True when there is no infinite row, no infinite column and no cell entry (an entry
  /// emptied cell by cell still counts).
  bool isEmpty() const {
    return infRowIndexSet_.empty() && infColumnIndexSet_.empty() && rowIndexDictionary_.empty();
  }

  /// The live sets of infinite rows and columns.
  const IndexSet& infiniteRowIndexSet() const { return infRowIndexSet_; }
  const IndexSet& infiniteColumnIndexSet() const { return infColumnIndexSet_; }
  /// The cell entries: row -> columns selected as single cells in it.
  const std::map<std::uint64_t, IndexSet>& rowIndexDictionary() const { return rowIndexDictionary_; }

  /// The one-based range text of `set` ("1 - 3, 5"); the empty text for an empty set.
  static std::string stringPlus1FromInfiniteIndexSet(const IndexSet& set);
  /// The cell string of the whole set; the empty text for a set without indexes.
  std::string stringPlus1FromAllIndexes() const;

  bool operator==(const TwoDimensionalMutableIndexSet&) const = default;

 private:
  std::map<std::uint64_t, IndexSet> rowIndexDictionary_;  // single cells, one entry per row
  IndexSet infRowIndexSet_;                               // whole rows
  IndexSet infColumnIndexSet_;                            // whole columns
};

}  // namespace quarlo
