// Throughput of the field splitter over the lines of a 64 MB generated CSV, with a comma
// separator, with and without double-quote removal, on ASCII and on mixed UTF-8 data; and of
// reading plus splitting together, as a job run does them for every line. The field list is
// reused from line to line, as the engine reuses it. Also the cluster count of every line,
// which the writer takes of every output line.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <string_view>
#include <vector>

#include "BenchData.h"
#include "model/FieldsAndLinesParser.h"
#include "model/Graphemes.h"

namespace {

using quarlo::bench::CsvFlavor;

struct SplitInput {
  std::string text;
  std::vector<std::string_view> lines;  // without their line feeds
};

const SplitInput& inputOf(CsvFlavor flavor) {
  const auto make = [](CsvFlavor f) {
    SplitInput input;
    input.text = quarlo::bench::generateCsv(quarlo::bench::kBenchFileBytes, f);
    std::size_t start = 0;
    for (std::size_t end = input.text.find('\n'); end != std::string::npos; end = input.text.find('\n', start)) {
      input.lines.emplace_back(input.text.data() + start, end - start);
      start = end + 1;
    }
    return input;
  };
  static const SplitInput ascii = make(CsvFlavor::kAscii);
  static const SplitInput mixed = make(CsvFlavor::kMixed);
  return flavor == CsvFlavor::kAscii ? ascii : mixed;
}

void reportBytes(benchmark::State& state, std::size_t bytesPerIteration) {
  const auto bytes = static_cast<double>(bytesPerIteration) * static_cast<double>(state.iterations());
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
  state.counters["MB/s"] = benchmark::Counter(bytes / 1e6, benchmark::Counter::kIsRate);
}

void splitLines(benchmark::State& state, CsvFlavor flavor, std::string_view quote) {
  const SplitInput& input = inputOf(flavor);
  std::vector<std::string> fields;
  std::size_t fieldCount = 0;
  for (auto _ : state) {
    fieldCount = 0;
    for (std::string_view line : input.lines) {
      fields.clear();
      quarlo::FieldsAndLinesParser::findFieldsInLine(line, fields, ",", quote);
      fieldCount += fields.size();
      benchmark::DoNotOptimize(fields.data());
    }
  }
  reportBytes(state, input.text.size());
  state.counters["fields"] = static_cast<double>(fieldCount);
}

void BM_SplitAscii(benchmark::State& state) { splitLines(state, CsvFlavor::kAscii, ""); }
void BM_SplitAsciiQuoted(benchmark::State& state) { splitLines(state, CsvFlavor::kAscii, "\""); }
void BM_SplitMixedUtf8Quoted(benchmark::State& state) { splitLines(state, CsvFlavor::kMixed, "\""); }

void countClusters(benchmark::State& state, CsvFlavor flavor) {
  const SplitInput& input = inputOf(flavor);
  std::size_t clusters = 0;
  for (auto _ : state) {
    clusters = 0;
    for (std::string_view line : input.lines) clusters += quarlo::graphemes::countClusters(line);
    benchmark::DoNotOptimize(clusters);
  }
  reportBytes(state, input.text.size());
  state.counters["clusters"] = static_cast<double>(clusters);
}

void BM_CountClustersAscii(benchmark::State& state) { countClusters(state, CsvFlavor::kAscii); }
void BM_CountClustersMixedUtf8(benchmark::State& state) { countClusters(state, CsvFlavor::kMixed); }

// Reading and splitting together, from a file in the page cache.
void readAndSplit(benchmark::State& state, CsvFlavor flavor) {
  const quarlo::bench::BenchFile& file = quarlo::bench::BenchFile::of(flavor);
  for (auto _ : state) {
    const int fd = ::open(file.path().c_str(), O_RDONLY);
    if (fd < 0) {
      state.SkipWithError("cannot open the generated file");
      return;
    }
    quarlo::FieldsAndLinesParser parser;
    quarlo::ReadCounters counters;
    std::string line;
    std::vector<std::string> fields;
    std::int32_t status = quarlo::kReadLine;
    while (status == quarlo::kReadLine) {
      line.clear();
      status = parser.readLineFrom(fd, 4, "\"", "\n", ",", line, nullptr, std::nullopt, counters, nullptr);
      fields.clear();
      quarlo::FieldsAndLinesParser::findFieldsInLine(line, fields, ",", "\"");
      benchmark::DoNotOptimize(fields.data());
    }
    ::close(fd);
  }
  reportBytes(state, file.size());
}

void BM_ReadAndSplitAscii(benchmark::State& state) { readAndSplit(state, CsvFlavor::kAscii); }
void BM_ReadAndSplitMixedUtf8(benchmark::State& state) { readAndSplit(state, CsvFlavor::kMixed); }

BENCHMARK(BM_SplitAscii)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SplitAsciiQuoted)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SplitMixedUtf8Quoted)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CountClustersAscii)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CountClustersMixedUtf8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadAndSplitAscii)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadAndSplitMixedUtf8)->Unit(benchmark::kMillisecond);

}  // namespace
