// The eight counters of a job run, kept per input file and as run totals, and the log
// entries that report them after each file and at the end of the run.
#pragma once

#include <cstdint>

#include "model/FieldsAndLinesParser.h"

namespace quarlo {

class JobLog;

/// Which entries RunStatistics::logTo adds.
enum class CounterEntries {
  OfFile,
  RunTotals,
};

struct RunStatistics {
  std::int64_t bytesRead = 0;           // bytes the reader took from the file
  std::int64_t charactersDecoded = 0;   // characters decoded successfully
  std::int64_t linesRead = 0;           // lines ended at a separator or the end of the file
  std::int64_t maxLengthLinesRead = 0;  // pieces handed out at the length limit
  std::int64_t bytesWritten = 0;        // bytes written to the temporary file, separators included
  std::int64_t charactersEncoded = 0;   // characters written, separators and replacements included
  std::int64_t linesWritten = 0;        // output lines written; a Join Lines group is one
  std::int64_t linesSkipped = 0;        // lines dropped by Skip Line

  /// Adds the four counters of a line read.
  void addRead(const ReadCounters& read);
  RunStatistics& operator+=(const RunStatistics& other);
  bool operator==(const RunStatistics&) const = default;

  /// Adds the eight information entries in table order: "Bytes read: %d" and so on for a
  /// file, "Total bytes read: %d" and so on for the run's totals.
  void logTo(JobLog& log, CounterEntries entries) const;
};

}  // namespace quarlo
