// Value reformatting for Reformat Column (303): dates, times, date-times, integers and
// numbers. One reformatter serves one run: the reading formatters are made once and reused,
// writing formatters once per distinct output format.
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
#include "model/OperationArguments.h"
#include "model/OperationRecord.h"

namespace quarlo {

/// The dates the reformatters of one run have written, shared between the run's threads: a
/// value costs a cascade of ICU parses the first time it is seen, and each thread would
/// otherwise pay that for every distinct value of the column again. Only reformatters of the
/// same environment may share one.
class SharedDateValues {
 public:
  /// What was written for `key` (nullopt inside: the value could not be read), or nullopt
  /// when nobody has read it yet.
  std::optional<std::optional<std::string>> find(const std::string& key) const;
  /// Keeps what was written for `key`; a key already kept keeps its first result (every
  /// thread gets the same result for it anyway).
  void add(const std::string& key, const std::optional<std::string>& written);
  /// The ISO dates written in the output format that `writerKey` names, for all threads.
  RememberedIsoDates& isoDates(const std::string& writerKey);

 private:
  // Every thread asks for each value it meets for the first time, most of them at the start
  // of a run, all at once: one lock would have them queue and sleep on each other, so the
  // values are spread over shards by hash, each with a lock of its own.
  static constexpr std::size_t kShards = 64;
  static constexpr std::size_t kMostValuesPerShard = (1 << 18) / kShards;
  struct Shard {
    std::mutex mutex;
    std::unordered_map<std::string, std::optional<std::string>> values;
  };
  Shard& shardOf(const std::string& key) const;
  mutable std::array<Shard, kShards> shards_;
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
  /// The ISO dates (yyyy-mm-dd) written as `request` asks, by this reformatter and those it
  /// shares values with, kept for as long as it lives; null unless `request` asks for dates.
  /// A value that is exactly one of them (and so trims to itself), with its entry written,
  /// reformats as the entry's text: most fields of a date column are such dates, and a caller
  /// that looks them up itself saves a call for each.
  const RememberedIsoDates* rememberedDates(const ReformatRequest& request);
  /// reformat() as `request` asks, without a copy where none is needed: the result is a view
  /// of `out`, whose storage is reused, of `value` when it stays as it is, or of a date this
  /// reformatter remembers, which stays as it is for as long as the reformatter lives.
  /// `value` must not lie in `out`.
  std::string_view reformatInto(std::string& out, std::string_view value, const ReformatRequest& request,
                                std::int64_t lineNumber, std::optional<std::string>& warning);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace quarlo
