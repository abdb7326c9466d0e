// Whether remembering the values one writer has written still pays. A remembered value saves
// a cascade of parses when it is met again, but each question costs a hash, a fetch from a
// table that has outgrown the processor's caches and, between threads, a lock; a column of
// time stamps, each of them distinct, pays all of that for nothing. Remembering only saves
// work on a pure function of the text, so giving it up never changes a result.
//
// The rule: once a writer's caches have missed kMissesBeforeJudging texts (room enough to
// hold the repeats of a column of repeated values, even one of tens of thousands of them),
// each window of kWindow questions is judged, and a window answered fewer than kFewestHits
// times (one in 16) ends the remembering for the rest of the run. A column whose values
// repeat is answered far more often than that once its values are kept, and keeps its
// caches.
#pragma once

#include <cstddef>
#include <cstdint>

namespace quarlo {

class RememberingPayoff {
 public:
  static constexpr std::uint32_t kWindow = 4096;
  static constexpr std::uint32_t kFewestHits = kWindow / 16;
  static constexpr std::uint64_t kMissesBeforeJudging = 1 << 14;

  /// Whether the writer should go on asking its caches and keeping what it writes.
  bool pays() const { return pays_; }

  /// Counts one question to the caches: whether it was answered.
  void count(bool answered) {
    if (answered) {
      ++hits_;
    } else {
      ++misses_;
    }
    if (++asked_ < kWindow) return;
    if (misses_ >= kMissesBeforeJudging && hits_ < kFewestHits) pays_ = false;
    asked_ = 0;
    hits_ = 0;
  }

 private:
  bool pays_ = true;
  std::uint32_t asked_ = 0;  // in this window
  std::uint32_t hits_ = 0;   // in this window
  std::uint64_t misses_ = 0;  // over the run
};

}  // namespace quarlo
