// What a date writer wrote for the ISO dates (yyyy-mm-dd) it met, by day. A date column
// mostly holds such texts, each day a few times over, and the table of all remembered values,
// hashed, is spread over half a megabyte that every lookup misses in the cache, on every thread
// of a run. Indexed by the day instead, the entries of a column's years lie together in
// calendar order, a few kilobytes a year, and a lookup reads the digits and one entry.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

namespace quarlo {

class RememberedIsoDates {
 public:
  /// What is known of one ISO date's text.
  struct Entry {
    enum State : std::uint8_t { kUnknown, kWritten, kUnreadable, kTooLong };
    State state = kUnknown;
    std::uint8_t length = 0;
    char written[14] = {};  // what the writer wrote, when kWritten

    std::string_view text() const { return {written, length}; }
    /// Keeps `result` (nullopt: the text could not be read); kTooLong when it does not fit.
    void keep(const std::optional<std::string_view>& result) {
      if (!result) {
        state = kUnreadable;
      } else if (result->size() > sizeof written) {
        state = kTooLong;
      } else {
        state = kWritten;
        length = static_cast<std::uint8_t>(result->size());
        result->copy(written, result->size());
      }
    }
  };

  /// The entry of `text` when it is an ISO date of the years 1900 to 2155 (four ASCII digits,
  /// a hyphen, a month 01 to 12, a hyphen, a day 01 to 31), else null.
  Entry* entryOf(std::string_view text) {
    const auto day = dayOf(text);
    if (!day) return nullptr;
    std::unique_ptr<Year>& entries = years_[day->year];
    if (!entries) entries = std::make_unique<Year>();
    return &(*entries)[day->inYear];
  }

  /// entryOf() without making an entry: null also when no date of the year was met.
  const Entry* find(std::string_view text) const {
    const auto day = dayOf(text);
    if (!day) return nullptr;
    const std::unique_ptr<Year>& entries = years_[day->year];
    return entries ? &(*entries)[day->inYear] : nullptr;
  }

 private:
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

  static constexpr unsigned kFirstYear = 1900;
  static constexpr unsigned kYears = 256;
  using Year = std::array<Entry, 12 * 31>;  // made when a year is first met
  std::array<std::unique_ptr<Year>, kYears> years_;
};

}  // namespace quarlo
