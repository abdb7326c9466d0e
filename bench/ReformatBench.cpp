// Reformatting a column of one million dates, as a Reformat Column on the order_date column
// of the bench kit's data would: ISO dates of 2000 to 2025, days 1 to 28, drawn at random
// (so a few thousand distinct values repeat through the column). Two more cases make every
// value distinct, which is the cost of the full reading cascade for each value: dates, and
// time stamps reformatted as date-times.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "engine/ValueReformatter.h"

namespace {

constexpr std::size_t kValues = 1'000'000;

std::vector<std::string> kitOrderDates() {
  std::mt19937 random(42);
  std::uniform_int_distribution<int> year(2000, 2025), month(1, 12), day(1, 28);
  std::vector<std::string> values;
  values.reserve(kValues);
  char text[16];
  for (std::size_t i = 0; i < kValues; ++i) {
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", year(random), month(random), day(random));
    values.emplace_back(text);
  }
  return values;
}

// One million different dates: consecutive days from 1900-01-01 on, as "yyyy-M-d".
std::vector<std::string> distinctDates() {
  std::vector<std::string> values;
  values.reserve(kValues);
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  int y = 1900, m = 1, d = 1;
  for (std::size_t i = 0; i < kValues; ++i) {
    values.push_back(std::to_string(y) + "-" + std::to_string(m) + "-" + std::to_string(d));
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    if (++d > kDays[m - 1] + (m == 2 && leap ? 1 : 0)) {
      d = 1;
      if (++m > 12) m = 1, ++y;
    }
  }
  return values;
}

// Time stamps as exports write them, "yyyy-mm-dd hh:mm:ss": the days of kitOrderDates() at
// random seconds, nearly all of them distinct.
std::vector<std::string> distinctTimeStamps() {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> year(2000, 2025), month(1, 12), day(1, 28), hour(0, 23), minute(0, 59);
  std::vector<std::string> values;
  values.reserve(kValues / 10);
  char text[32];
  for (std::size_t i = 0; i < kValues / 10; ++i) {
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", year(random), month(random), day(random),
                  hour(random), minute(random), minute(random));
    values.emplace_back(text);
  }
  return values;
}

quarlo::OperationRecord reformatRecord(std::int64_t kind, std::int64_t format, std::int64_t timeFormat = 1) {
  quarlo::OperationRecord record(303);
  record.set(quarlo::RecordKey::IntArg2, kind);
  record.set(quarlo::RecordKey::IntArg3, format);
  record.set(quarlo::RecordKey::IntArg4, timeFormat);
  return record;
}

// As the column stage asks: the operation read once, a remembered date taken as it is, each
// other result into the field's own text.
void reformatColumn(benchmark::State& state, const std::vector<std::string>& values,
                    const quarlo::OperationRecord& operation) {
  const quarlo::DateEnvironment environment{"en_US", "America/New_York", 1786845600000.0};
  const quarlo::ReformatRequest request(operation);
  for (auto _ : state) {
    quarlo::ValueReformatter reformatter(environment);  // one per run, as the engine makes it
    std::optional<std::string> warning;
    std::string out;
    std::int64_t line = 0;
    for (const std::string& value : values) {
      ++line;
      const std::optional<std::string_view> date = reformatter.rememberedDate(value, request);
      benchmark::DoNotOptimize(date ? date->data() : reformatter.reformatInto(out, value, request, line, warning).data());
    }
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * values.size()));
}

void BM_ReformatKitDatesToPattern(benchmark::State& state) {
  static const auto values = kitOrderDates();
  reformatColumn(state, values, reformatRecord(1, 4));
}
BENCHMARK(BM_ReformatKitDatesToPattern)->Unit(benchmark::kMillisecond);

void BM_ReformatKitDatesToShortStyle(benchmark::State& state) {
  static const auto values = kitOrderDates();
  reformatColumn(state, values, reformatRecord(1, 1));
}
BENCHMARK(BM_ReformatKitDatesToShortStyle)->Unit(benchmark::kMillisecond);

void BM_ReformatDistinctDates(benchmark::State& state) {
  static const auto values = distinctDates();
  reformatColumn(state, values, reformatRecord(1, 4));
}
BENCHMARK(BM_ReformatDistinctDates)->Unit(benchmark::kMillisecond)->Iterations(1);

// A column of time stamps written as ISO date and time again (format 4, time format 5).
void BM_ReformatDistinctTimeStamps(benchmark::State& state) {
  static const auto values = distinctTimeStamps();
  reformatColumn(state, values, reformatRecord(3, 4, 5));
}
BENCHMARK(BM_ReformatDistinctTimeStamps)->Unit(benchmark::kMillisecond);

}  // namespace
