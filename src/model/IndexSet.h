// An ordered set of distinct non-negative indexes, held as maximal runs of consecutive
// indexes so that "2 - 999999999" costs one run. Table selections, line-number lists and the
// grid selection are built on it. Lookups are binary searches over the runs; adding keeps the
// runs sorted, disjoint and non-adjacent.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace quarlo {

class IndexSet {
 public:
  /// The largest index a set can hold; adding beyond it is ignored (clamped for ranges).
  static constexpr std::uint64_t kMaxIndex = (std::uint64_t{1} << 62) - 1;

  struct Range {
    std::uint64_t first;  // first index of the run
    std::uint64_t last;   // last index of the run, inclusive
    std::uint64_t length() const { return last - first + 1; }
    bool operator==(const Range&) const = default;
  };

  IndexSet() = default;
  IndexSet(std::initializer_list<std::uint64_t> indexes);

  void add(std::uint64_t index);
  /// Adds first..last inclusive; nothing when last < first.
  void addRange(std::uint64_t first, std::uint64_t last);
  void add(const IndexSet& other);
  void remove(std::uint64_t index);
  /// Removes first..last inclusive; nothing when last < first.
  void removeRange(std::uint64_t first, std::uint64_t last);
  void clear() { runs_.clear(); }

  bool contains(std::uint64_t index) const;
  /// True when every index of first..last is in the set.
  bool containsRange(std::uint64_t first, std::uint64_t last) const;
  bool empty() const { return runs_.empty(); }
  std::uint64_t count() const;
  std::optional<std::uint64_t> firstIndex() const;
  std::optional<std::uint64_t> lastIndex() const;

  /// The maximal runs in ascending order.
  const std::vector<Range>& ranges() const { return runs_; }
  /// Calls `visit` with each index in ascending order; stop early by returning false.
  void forEachIndex(const std::function<bool(std::uint64_t)>& visit) const;
  /// Every index in ascending order (for small sets; prefer ranges() for large ones).
  std::vector<std::uint64_t> indexes() const;

  bool operator==(const IndexSet&) const = default;

 private:
  std::vector<Range> runs_;  // sorted, disjoint, never adjacent
};

}  // namespace quarlo
