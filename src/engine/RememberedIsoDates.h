// What the writers of one output format wrote for the ISO dates (yyyy-mm-dd) they met, by
// day, kept once for all the threads of a run. A date column mostly holds such texts, each
// day a few times over, and a table of all remembered values, hashed, is spread over half a
// megabyte that every lookup misses in the cache. Indexed by the day instead, the entries of a
// column's years lie together in calendar order, a few kilobytes a year, and a lookup reads the
// digits and one entry. An entry is written once, by the thread that claims it first, and is
// read without a lock: the threads of a run would otherwise each ask a locked table for every
// date they meet for the first time, all at once at the start.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "engine/RememberedValues.h"

namespace quarlo {

class RememberedIsoDates {
 public:
  RememberedIsoDates() = default;
  RememberedIsoDates(const RememberedIsoDates&) = delete;
  RememberedIsoDates& operator=(const RememberedIsoDates&) = delete;
  ~RememberedIsoDates() {
    for (std::atomic<Year*>& year : years_) delete year.load(std::memory_order_relaxed);
  }

  /// Whether `text` is an ISO date kept here: one of the years 1900 to 2155 (four ASCII
  /// digits, a hyphen, a month 01 to 12, a hyphen, a day 01 to 31).
  static bool isIsoDate(std::string_view text) { return dayOf(text).has_value(); }

  /// Whether keep() holds `written` for `text` here; a result too long for an entry is kept
  /// elsewhere.
  static bool holds(std::string_view text, const std::optional<std::string_view>& written) {
    return isIsoDate(text) && (!written || written->size() <= sizeof Entry::written_);
  }

  /// What is known of `text`, the written text for as long as this lives; nullopt when it is
  /// no ISO date held here or nothing is known of it yet (another thread may be writing it).
  std::optional<KnownValue> find(std::string_view text) const {
    const Entry* entry = entryOf(text);
    if (entry == nullptr) return std::nullopt;
    switch (entry->state()) {
      case Entry::kWritten: return KnownValue{true, entry->text()};
      case Entry::kUnreadable: return KnownValue{false, {}};
      default: return std::nullopt;
    }
  }

  /// Keeps what was written for the ISO date `text` (nullopt: it could not be read), unless
  /// another thread keeps it first. Nothing for a text that is no ISO date kept here; a result
  /// that does not fit marks the entry, so that no thread claims it again.
  void keep(std::string_view text, const std::optional<std::string_view>& written) {
    const auto day = dayOf(text);
    if (!day) return;
    Entry& entry = yearOf(day->year)[day->inYear];
    Entry::State expected = Entry::kUnknown;
    if (!entry.state_.compare_exchange_strong(expected, Entry::kClaimed, std::memory_order_relaxed)) return;
    Entry::State kept = Entry::kUnreadable;
    if (written && written->size() > sizeof entry.written_) {
      kept = Entry::kTooLong;
    } else if (written) {
      kept = Entry::kWritten;
      entry.length_ = static_cast<std::uint8_t>(written->size());
      written->copy(entry.written_, written->size());
    }
    entry.state_.store(kept, std::memory_order_release);
  }

 private:
  /// What is known of one ISO date's text.
  class Entry {
   public:
    enum State : std::uint8_t { kUnknown, kClaimed, kWritten, kUnreadable, kTooLong };

    /// kClaimed while a thread fills the entry; once kWritten, text() stays as it is.
    State state() const { return state_.load(std::memory_order_acquire); }
    /// What the writer wrote, when kWritten.
    std::string_view text() const { return {written_, length_}; }

    std::atomic<State> state_{kUnknown};
    std::uint8_t length_ = 0;
    char written_[14] = {};
  };
  static_assert(sizeof(Entry) == 16);
  static constexpr unsigned kFirstYear = 1900;
  static constexpr unsigned kYears = 256;
  using Year = std::array<Entry, 12 * 31>;  // made when a date of the year is first kept

  struct Day {
    unsigned year;    // from kFirstYear
    unsigned inYear;  // 31 to a month
  };

  static std::optional<Day> dayOf(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    unsigned digits[10];
    unsigned wrong = 0;
    for (std::size_t at = 0; at < 10; ++at) {
      digits[at] = static_cast<unsigned>(static_cast<unsigned char>(text[at]) - '0');
      if (at != 4 && at != 7) wrong |= digits[at] > 9 ? 1u : 0u;
    }
    if (wrong != 0) return std::nullopt;
    const unsigned year = digits[0] * 1000 + digits[1] * 100 + digits[2] * 10 + digits[3];
    const unsigned month = digits[5] * 10 + digits[6];
    const unsigned day = digits[8] * 10 + digits[9];
    if (year < kFirstYear || year >= kFirstYear + kYears || month < 1 || month > 12 || day < 1 || day > 31) {
      return std::nullopt;
    }
    return Day{year - kFirstYear, (month - 1) * 31 + day - 1};
  }

  // The entry of `text`, or null when it is no ISO date kept here or nothing of its year was
  // kept yet.
  const Entry* entryOf(std::string_view text) const {
    const auto day = dayOf(text);
    if (!day) return nullptr;
    const Year* year = years_[day->year].load(std::memory_order_acquire);
    return year != nullptr ? &(*year)[day->inYear] : nullptr;
  }

  // The entries of `year`, made by the first thread that needs them.
  Year& yearOf(unsigned year) {
    Year* entries = years_[year].load(std::memory_order_acquire);
    if (entries != nullptr) return *entries;
    auto made = std::make_unique<Year>();
    if (years_[year].compare_exchange_strong(entries, made.get(), std::memory_order_acq_rel)) {
      return *made.release();
    }
    return *entries;  // another thread's, which it made meanwhile
  }

  std::array<std::atomic<Year*>, kYears> years_{};
};

static_assert(WrittenValueCache<RememberedIsoDates>);

}  // namespace quarlo
