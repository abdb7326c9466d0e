// Value reformatting for Reformat Column (303): dates, times, date-times, integers and
// numbers. One reformatter serves one run: the reading formatters are made once and reused,
// writing formatters once per distinct output format, and what each writer wrote is
// remembered (RememberedValues.h, RememberedIsoDates.h, SharedDateValues below) so that a
// value met again is not read again, for as long as values are met again often enough to pay
// for it (RememberingPayoff.h). Callers see none of that: they ask reformatInto(), and
// rememberedDate() first where a column is mostly ISO dates.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/DateEnvironment.h"
#include "engine/RememberedIsoDates.h"
#include "engine/RememberedValues.h"
#include "model/OperationArguments.h"
#include "model/OperationRecord.h"

namespace quarlo {

/// The dates the reformatters of one run have written, shared between the run's threads: a
/// value costs a cascade of ICU parses the first time it is seen, and each thread would
/// otherwise pay that for every distinct value of the column again. Only reformatters of the
/// same environment may share one.
class SharedDateValues {
 public:
  /// The values written in one output format, as one thread asks for them: a
  /// WrittenValueCache whose written texts stay as they are for as long as the shared values
  /// live. Each thread has its own (it keeps the storage of its questions).
  class OfFormat {
   public:
    /// The values of `all` written in the output format that `format` names.
    OfFormat(SharedDateValues& all, std::string format);
    std::optional<KnownValue> find(std::string_view text);
    /// A text already kept keeps its first result (every thread gets the same result for
    /// it anyway).
    void keep(std::string_view text, const std::optional<std::string_view>& written);
    /// The ISO dates written in this output format, for all threads.
    RememberedIsoDates& isoDates() { return isoDates_; }

   private:
    const std::string& keyOf(std::string_view text);
    SharedDateValues& all_;
    std::string prefix_;  // what this format's keys start with
    std::string key_;     // the key of the text asked for, its storage reused
    RememberedIsoDates& isoDates_;
  };

 private:
  // Every thread asks for each value it meets for the first time, most of them at the start
  // of a run, all at once: one lock would have them queue and sleep on each other, so the
  // values are spread over shards by hash, each with a lock of its own. The bound keeps a
  // run's values of all formats from growing without end.
  static constexpr std::size_t kShards = 64;
  static constexpr std::size_t kMostValuesPerShard = (1 << 18) / kShards;
  struct Shard {
    std::mutex mutex;
    std::unordered_map<std::string, std::optional<std::string>> values;
  };
  Shard& shardOf(const std::string& key);
  RememberedIsoDates& isoDatesOf(const std::string& format);
  std::array<Shard, kShards> shards_;
  std::mutex isoDatesMutex_;  // asked once by each writer
  std::map<std::string, std::unique_ptr<RememberedIsoDates>> isoDates_;
};

/// What one Reformat Column operation asks, read from its record once rather than for
/// every field.
struct ReformatRequest {
  explicit ReformatRequest(const OperationRecord& operation);
  explicit ReformatRequest(const ColumnEditArguments& arguments);

  std::int64_t kind;          // 1 date, 2 time, 3 date-time, 4 integer, 5 number; else unchanged
  std::int64_t format;        // the date or time format (1 to 5, 1 to 7)
  std::int64_t timeFormat;    // a date-time's time format
  std::int64_t digits;        // a number's digits after the point
  bool useReplacement;        // an unreadable value becomes `replacement`
  std::string replacement;
};

class ValueReformatter {
 public:
  /// Dates are read and written in `environment`'s locale and time zone. With `shared`,
  /// values are first looked for there and what this reformatter reads is kept there too;
  /// `shared` must outlive the reformatter.
  explicit ValueReformatter(DateEnvironment environment = DateEnvironment::current(),
                            SharedDateValues* shared = nullptr);
  ~ValueReformatter();
  ValueReformatter(const ValueReformatter&) = delete;
  ValueReformatter& operator=(const ValueReformatter&) = delete;

  /// The field `value` of 1-based line `lineNumber` reformatted as `operation` asks. When a
  /// date, time or date-time cannot be read, `warning` receives the warning text to log
  /// (level 1) and the result is the value unchanged, or the replacement text when the
  /// operation's use-replacement flag is set.
  std::string reformat(std::string_view value, const OperationRecord& operation, std::int64_t lineNumber,
                       std::optional<std::string>& warning);
  /// What `value` reformats to as `request` asks when it is an ISO date (yyyy-mm-dd, so
  /// nothing to trim) that this reformatter, or one it shares values with, has written in
  /// that form before: a view that stays as it is for as long as the reformatter lives.
  /// Else nullopt, and reformatInto() answers. Most fields of a date column are such dates,
  /// and a caller that asks here first saves a call for each.
  std::optional<std::string_view> rememberedDate(std::string_view value, const ReformatRequest& request) const {
    if (request.kind != kDates || request.format < 0 ||
        request.format >= static_cast<std::int64_t>(isoDatesByFormat_.size())) {
      return std::nullopt;
    }
    const RememberedIsoDates* dates = isoDatesByFormat_[static_cast<std::size_t>(request.format)];
    if (dates == nullptr) return std::nullopt;
    const std::optional<KnownValue> known = dates->find(value);
    if (!known || !known->readable) return std::nullopt;
    return known->written;
  }
  /// reformat() as `request` asks, without a copy where none is needed: the result is a view
  /// of `out`, whose storage is reused, or of `value` when it stays as it is. `value` must
  /// not lie in `out`.
  std::string_view reformatInto(std::string& out, std::string_view value, const ReformatRequest& request,
                                std::int64_t lineNumber, std::optional<std::string>& warning);

 private:
  static constexpr std::int64_t kDates = 1;  // the request kind of dates
  struct State;
  // The ISO dates of each date format (by number) that a writer was made for, for
  // rememberedDate(); filled as the writers are made.
  std::array<const RememberedIsoDates*, 8> isoDatesByFormat_{};
  std::unique_ptr<State> state_;
};

}  // namespace quarlo
