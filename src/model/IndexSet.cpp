/*
 * Keeps a set of unsigned indexes as a sorted list of inclusive runs that neither overlap nor
 * touch. Adding merges runs and removing trims or splits them, so both preserve that order. The
 * lookups depend on it: they find a run by binary search, and the lowest and highest index sit at
 * the ends of the list.
 */
#include "model/IndexSet.h"

#include <algorithm>

namespace quarlo {

IndexSet::IndexSet(std::initializer_list<std::uint64_t> indexes) {
  for (std::uint64_t index : indexes) add(index);
}

void IndexSet::add(std::uint64_t index) { addRange(index, index); }

void IndexSet::addRange(std::uint64_t first, std::uint64_t last) {
  if (first > kMaxIndex) return;
  // An end past kMaxIndex is cut back to it, while a start past it adds nothing.
  last = std::min(last, kMaxIndex);
  if (last < first) return;
  // First run that ends at or after first - 1, i.e. that touches or follows the new range.
  auto begin = std::lower_bound(runs_.begin(), runs_.end(), first,
                                [](const Range& r, std::uint64_t f) { return r.last + 1 < f; });
  auto end = begin;
  // Each run absorbed can widen the range. With 1-3 and 8-9 held, adding 4-7 takes in 1-3, then
  // 8-9 because 8 <= 7 + 1, leaving 1-9.
  while (end != runs_.end() && end->first <= last + 1) {
    first = std::min(first, end->first);
    last = std::max(last, end->last);
    ++end;
  }
  if (begin == end) {
    runs_.insert(begin, Range{first, last});
    return;
  }
  *begin = Range{first, last};
  runs_.erase(begin + 1, end);
}

void IndexSet::add(const IndexSet& other) {
  for (const Range& r : other.runs_) addRange(r.first, r.last);
}

void IndexSet::remove(std::uint64_t index) { removeRange(index, index); }

void IndexSet::removeRange(std::uint64_t first, std::uint64_t last) {
  if (last < first) return;
  std::vector<Range> kept;
  // Cutting inside a run yields one more: 1-9 without 4-5 becomes 1-3 and 6-9.
  kept.reserve(runs_.size() + 1);
  for (const Range& r : runs_) {
    if (r.last < first || r.first > last) {
      kept.push_back(r);
      continue;
    }
    // The comparisons guard the arithmetic: first - 1 is computed only when first is above zero.
    if (r.first < first) kept.push_back(Range{r.first, first - 1});
    if (r.last > last) kept.push_back(Range{last + 1, r.last});
  }
  runs_ = std::move(kept);
}

bool IndexSet::contains(std::uint64_t index) const { return containsRange(index, index); }

bool IndexSet::containsRange(std::uint64_t first, std::uint64_t last) const {
  if (last < first) return false;
  auto it = std::lower_bound(runs_.begin(), runs_.end(), first,
                             [](const Range& r, std::uint64_t f) { return r.last < f; });
  // Runs never touch, so a range held in full lies within one run.
  return it != runs_.end() && it->first <= first && it->last >= last;
}

std::uint64_t IndexSet::count() const {
  std::uint64_t total = 0;
  for (const Range& r : runs_) total += r.length();
  return total;
}

std::optional<std::uint64_t> IndexSet::firstIndex() const {
  if (runs_.empty()) return std::nullopt;
  return runs_.front().first;
}

std::optional<std::uint64_t> IndexSet::lastIndex() const {
  if (runs_.empty()) return std::nullopt;
  return runs_.back().last;
}

void IndexSet::forEachIndex(const std::function<bool(std::uint64_t)>& visit) const {
  for (const Range& r : runs_) {
    for (std::uint64_t i = r.first;; ++i) {
      if (!visit(i)) return;
      // Testing after the visit keeps ++i from passing the run's end.
      if (i == r.last) break;
    }
  }
}

std::vector<std::uint64_t> IndexSet::indexes() const {
  std::vector<std::uint64_t> out;
  forEachIndex([&](std::uint64_t i) {
    out.push_back(i);
    return true;
  });
  return out;
}

}  // namespace quarlo
