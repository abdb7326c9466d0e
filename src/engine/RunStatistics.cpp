// Run statistics: adding counters and logging them.
#include "engine/RunStatistics.h"

#include <span>
#include <utility>

#include "engine/JobLog.h"
#include "model/Localized.h"

namespace quarlo {

// Sums only the reading half; the written and skipped counters stay as they are. Since this adds
// rather than assigns, passing the same counts twice counts them twice.
void RunStatistics::addRead(const ReadCounters& read) {
  bytesRead += read.bytesRead;
  charactersDecoded += read.charactersDecoded;
  linesRead += read.linesRead;
  maxLengthLinesRead += read.maxLengthLinesRead;
}

// Adds field by field, so a counter new to the struct must be added here too, or sums silently
// lose it: 3 lines read plus 4 gives 7 only because linesRead is named below.
RunStatistics& RunStatistics::operator+=(const RunStatistics& other) {
  bytesRead += other.bytesRead;
  charactersDecoded += other.charactersDecoded;
  linesRead += other.linesRead;
  maxLengthLinesRead += other.maxLengthLinesRead;
  bytesWritten += other.bytesWritten;
  charactersEncoded += other.charactersEncoded;
  linesWritten += other.linesWritten;
  linesSkipped += other.linesSkipped;
  return *this;
}

void RunStatistics::logTo(JobLog& log, CounterEntries entries) const {
  // Row order is log order, and zero counters are logged too.
  const std::pair<const char*, std::int64_t> fileEntries[] = {
      {"Bytes read: %d", bytesRead},
      {"Characters decoded: %d", charactersDecoded},
      {"Lines read: %d", linesRead},
      {"Maximum length lines read: %d", maxLengthLinesRead},
      {"Bytes written: %d", bytesWritten},
      {"Characters encoded: %d", charactersEncoded},
      {"Lines written: %d", linesWritten},
      {"Lines skipped: %d", linesSkipped},
  };
  const std::pair<const char*, std::int64_t> totalEntries[] = {
      {"Total bytes read: %d", bytesRead},
      {"Total characters decoded: %d", charactersDecoded},
      {"Total lines read: %d", linesRead},
      {"Total maximum length lines read: %d", maxLengthLinesRead},
      {"Total bytes written: %d", bytesWritten},
      {"Total characters encoded: %d", charactersEncoded},
      {"Total lines written: %d", linesWritten},
      {"Total lines skipped: %d", linesSkipped},
  };
  const bool totals = entries == CounterEntries::RunTotals;
  // Each span's type carries its array's length, and both branches must have one type, so a row
  // added to just one table fails to compile.
  for (const auto& [format, value] : totals ? std::span(totalEntries) : std::span(fileEntries)) {
    log.performAddToImportLog(LogLevel::Info, localizedFormat(format, {value}));
  }
}

}  // namespace quarlo
