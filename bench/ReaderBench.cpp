// Throughput of the line reader over a 64 MB generated CSV: every line of the file read with
// a line feed separator and double-quote tracking, as a job run reads it, once with ASCII
// data and once with mixed UTF-8, by a reader made once for the file; and the ASCII file
// once more with the settings passed on every call, which must cost no more. The file is read
// from the page cache, so the figure is decoding and line cutting plus the read calls, not the
// disk. Also the finder of certain line ends alone, over the file's bytes in the batches a
// run cuts them into.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "BenchData.h"
#include "model/FieldsAndLinesParser.h"
#include "model/LineChunks.h"

namespace {

using quarlo::bench::BenchFile;
using quarlo::bench::CsvFlavor;

enum class Calls { kMadeOnce, kSettingsPerCall };

void readWholeFile(benchmark::State& state, CsvFlavor flavor, const quarlo::CharacterReplacementRules* rules,
                   Calls calls = Calls::kMadeOnce) {
  const BenchFile& file = BenchFile::of(flavor);
  std::int64_t lines = 0;
  for (auto _ : state) {
    const int fd = ::open(file.path().c_str(), O_RDONLY);
    if (fd < 0) {
      state.SkipWithError("cannot open the generated file");
      return;
    }
    quarlo::ReadCounters counters;
    std::string line;
    std::int32_t status = quarlo::kReadLine;
    if (calls == Calls::kMadeOnce) {
      const quarlo::LineReadSettings settings{quarlo::encodings::kUtf8, "\"", "\n", ",",
                                              rules ? *rules : quarlo::CharacterReplacementRules{}, "?"};
      quarlo::LineReader reader(settings, fd);
      while (status == quarlo::kReadLine) {
        line.clear();
        status = reader.read(line, counters);
        benchmark::DoNotOptimize(line.data());
      }
    } else {
      quarlo::FieldsAndLinesParser parser;
      while (status == quarlo::kReadLine) {
        line.clear();
        status = parser.readLineFrom(fd, quarlo::encodings::kUtf8, "\"", "\n", ",", line, rules, std::nullopt,
                                     counters, nullptr);
        benchmark::DoNotOptimize(line.data());
      }
    }
    ::close(fd);
    lines = counters.linesRead;
  }
  const auto bytes = static_cast<double>(file.size()) * static_cast<double>(state.iterations());
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
  state.counters["MB/s"] = benchmark::Counter(bytes / 1e6, benchmark::Counter::kIsRate);
  state.counters["lines"] = static_cast<double>(lines);
}

void BM_ReadLinesAscii(benchmark::State& state) { readWholeFile(state, CsvFlavor::kAscii, nullptr); }
void BM_ReadLinesAsciiSettingsPerCall(benchmark::State& state) {
  readWholeFile(state, CsvFlavor::kAscii, nullptr, Calls::kSettingsPerCall);
}
void BM_ReadLinesMixedUtf8(benchmark::State& state) { readWholeFile(state, CsvFlavor::kMixed, nullptr); }

// A Replace Character rule removing control characters, as a cleaning job sets it up: the
// scan then stops at tabs and other controls too, and every non-ASCII character is checked.
void BM_ReadLinesMixedUtf8WithRules(benchmark::State& state) {
  static const quarlo::CharacterReplacementRules rules = {{std::int64_t{1}, ""}, {std::string("\xC3\xA9"), "e"}};
  readWholeFile(state, CsvFlavor::kMixed, &rules);
}

// The floor the reader is measured against: the same read calls, and memchr for line feeds.
void BM_ReadBlocksFindLineFeeds(benchmark::State& state) {
  const BenchFile& file = BenchFile::of(CsvFlavor::kAscii);
  std::int64_t lines = 0;
  for (auto _ : state) {
    const int fd = ::open(file.path().c_str(), O_RDONLY);
    char block[16384];
    lines = 0;
    for (ssize_t n; (n = ::read(fd, block, sizeof block)) > 0;) {
      for (const char* p = block; (p = static_cast<const char*>(std::memchr(p, '\n', block + n - p))) != nullptr; ++p) {
        ++lines;
      }
    }
    ::close(fd);
  }
  const auto bytes = static_cast<double>(file.size()) * static_cast<double>(state.iterations());
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
  state.counters["MB/s"] = benchmark::Counter(bytes / 1e6, benchmark::Counter::kIsRate);
  state.counters["lines"] = static_cast<double>(lines);
}

// The run thread's share of a batched run: the certain line ends of 256 KiB at a time, with
// their positions and decoded characters, as the batches are cut.
void BM_CertainLinesMixedUtf8(benchmark::State& state) {
  static const std::string text = quarlo::bench::generateCsv(quarlo::bench::kBenchFileBytes, CsvFlavor::kMixed);
  constexpr std::size_t kBatch = 256 << 10;
  std::vector<std::size_t> ends;
  std::vector<std::int64_t> characters;
  std::int64_t lines = 0;
  for (auto _ : state) {
    lines = 0;
    for (std::size_t at = 0; at < text.size();) {
      ends.clear();
      characters.clear();
      const quarlo::CertainLines certain =
          quarlo::certainLines(std::string_view(text).substr(at, kBatch), "\"", '\n', &ends, &characters);
      if (certain.lines == 0) break;
      lines += certain.lines;
      at += certain.bytes;
    }
  }
  const auto bytes = static_cast<double>(text.size()) * static_cast<double>(state.iterations());
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
  state.counters["MB/s"] = benchmark::Counter(bytes / 1e6, benchmark::Counter::kIsRate);
  state.counters["lines"] = static_cast<double>(lines);
}

BENCHMARK(BM_ReadBlocksFindLineFeeds)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CertainLinesMixedUtf8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadLinesAscii)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadLinesAsciiSettingsPerCall)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadLinesMixedUtf8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadLinesMixedUtf8WithRules)->Unit(benchmark::kMillisecond);

}  // namespace
