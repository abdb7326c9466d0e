// Throughput of the line reader over a 64 MB generated CSV: every line of the file read with
// a line feed separator and double-quote tracking, as a job run reads it, once with ASCII
// data and once with mixed UTF-8. The file is read from the page cache, so the figure is
// decoding and line cutting plus the read calls, not the disk. Also the finder of certain line
// ends alone, over the file's bytes in the batches a run cuts them into, and Windows CP1252
// lines decoded from memory.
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

void readWholeFile(benchmark::State& state, CsvFlavor flavor, const quarlo::CharacterReplacementRules* rules) {
  const BenchFile& file = BenchFile::of(flavor);
  std::int64_t lines = 0;
  for (auto _ : state) {
    const int fd = ::open(file.path().c_str(), O_RDONLY);
    if (fd < 0) {
      state.SkipWithError("cannot open the generated file");
      return;
    }
    quarlo::FieldsAndLinesParser parser;
    quarlo::ReadCounters counters;
    std::string line;
    std::int32_t status = quarlo::kReadLine;
    while (status == quarlo::kReadLine) {
      line.clear();
      status = parser.readLineFrom(fd, 4, "\"", "\n", ",", line, rules, std::nullopt, counters, nullptr);
      benchmark::DoNotOptimize(line.data());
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

// 64 MB of Windows CP1252 lines in memory, mostly ASCII with one letter in seven 0x80 and up
// (none of the undefined five), read as a job run reads them on one thread: the table runs,
// and what they know of each line's clusters for UTF-8 output.
void BM_ReadLinesCp1252(benchmark::State& state) {
  static const std::string text = [] {
    std::string high;
    for (int b = 0x80; b < 0x100; ++b) {
      if (b != 0x81 && b != 0x8D && b != 0x8F && b != 0x90 && b != 0x9D) high += static_cast<char>(b);
    }
    const std::string letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::uint32_t random = 2407;
    const auto next = [&random] { return random = random * 1664525u + 1013904223u; };
    std::string out;
    while (out.size() < quarlo::bench::kBenchFileBytes) {
      for (int field = 0; field < 6; ++field) {
        for (std::uint32_t word = 0, words = 1 + next() % 4; word < words; ++word) {
          for (std::uint32_t i = 0, n = 1 + next() % 12; i < n; ++i) {
            out += next() % 7 == 0 ? high[next() % high.size()] : letters[next() % letters.size()];
          }
          out += ' ';
        }
        out += ';';
      }
      out += '\n';
    }
    return out;
  }();
  std::int64_t lines = 0, known = 0;
  for (auto _ : state) {
    quarlo::LineReader reader({quarlo::encoding::WindowsCP1252, "", "\n", "", {}, "?"}, text);
    quarlo::ReadCounters counters;
    std::string line;
    known = 0;
    while (true) {
      line.clear();
      const std::int32_t status = reader.read(line, counters);
      known += reader.lastLineOrdinaryCharacters() >= 0;
      benchmark::DoNotOptimize(line.data());
      if (status != quarlo::kReadLine) break;
    }
    lines = counters.linesRead;
  }
  const auto bytes = static_cast<double>(text.size()) * static_cast<double>(state.iterations());
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
  state.counters["MB/s"] = benchmark::Counter(bytes / 1e6, benchmark::Counter::kIsRate);
  state.counters["lines"] = static_cast<double>(lines);
  state.counters["known"] = static_cast<double>(known);
}

BENCHMARK(BM_ReadBlocksFindLineFeeds)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadLinesCp1252)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CertainLinesMixedUtf8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadLinesAscii)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadLinesMixedUtf8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadLinesMixedUtf8WithRules)->Unit(benchmark::kMillisecond);

}  // namespace
