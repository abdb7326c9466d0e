// What happens to the lines of one input file between the reader and the sink, in one place.
// A file is read on one thread, or cut into batches that workers take (see LineBatches.h);
// either way each line goes through the same two parts:
//   - LineWork, the part that needs no other line: the line operations, the column stage and,
//     in the workers, the encoding of the output line (on one thread the file sink encodes
//     it as it writes it, with no copy in between). It runs on whatever thread holds the
//     line, with its own operations, stage and buffers.
//   - FileOrder, the part that depends on the order of the lines: the read counters and the
//     progress, the preview's rows, the columns of the first kept line, the reformat
//     warnings, Join Lines groups and the writing (in the sink). It takes the lines in file
//     order on one thread, so the output, the log and the counters are the same however
//     many threads did the work.
// A new step of a line or a new counter is added to one of the two, and both ways of
// running a file have it. readEachLine is the one loop that reads lines from a reader.
#pragma once

#include <cerrno>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ColumnStage.h"
#include "engine/FileSettings.h"
#include "engine/LineOperations.h"
#include "engine/LineSink.h"
#include "engine/RunProgress.h"
#include "engine/RunStatistics.h"
#include "engine/ValueReformatter.h"
#include "model/FieldsAndLinesParser.h"
#include "model/LineReader.h"
#include "model/InputFileRecord.h"

namespace quarlo {

class JobLog;

/// How reading a file ended: the status of the last read, the counters of a last read that
/// found the end with no line (nothing else has them), the errno of a failed one.
struct ReadEnd {
  std::int32_t status = kReadLine;  // kReadLine: the taker stopped the reading
  ReadCounters last;
  int error = 0;
};

/// The one reading loop: reads the lines from where `reader` stands, each appended to the
/// text `take` last returned (`*into` for the first), and hands each to
/// `take(line, counters, status)`. `take` returns where the next line goes, or null to stop
/// reading.
template <typename TakeLine>
ReadEnd readEachLine(LineReader& reader, std::string* into, TakeLine&& take) {
  for (;;) {
    const std::size_t start = into->size();
    ReadCounters counters;
    const std::int32_t status = reader.read(*into, counters);
    if (status == kReadFailed) return {status, {}, errno};
    if (status == kReadEndOfFile && into->size() == start) return {status, counters, 0};
    into = take(std::string_view(*into).substr(start), counters, status);
    if (!into) return {};
    if (status != kReadLine) return {status, {}, 0};
  }
}

/// What became of one line in LineWork.
struct LineOutcome {
  bool kept = false;            // false: a Skip Line dropped it
  std::int64_t characters = 0;  // characters of its output line, when encoded
  bool encoded = false;         // its output line is in the output encoding already
};

/// The part of a line's flow that needs no other line.
class LineWork {
 public:
  /// For a file with `pipeline`, read with `settings`. With `encode` applyInto() encodes the
  /// output lines in the settings' output encoding with `encodeErrorReplacement`, as the
  /// file sink would encode them.
  LineWork(const std::vector<OperationRecord>& pipeline, const FileSettings& settings, ValueReformatter& reformatter,
           bool encode, const std::string& encodeErrorReplacement);
  LineWork(const LineWork&) = delete;
  LineWork& operator=(const LineWork&) = delete;

  /// Where the reformat warnings of the following lines are appended.
  void sendWarningsTo(std::vector<std::string>& warnings) { warnings_ = &warnings; }

  /// Works on `line`, the `lineNumber`th of the file (1-based): the line operations, then,
  /// for a kept line, the column stage, whose output line is then outputLine() and whose
  /// output fields go to `outputFields` when it is not null. False when a Skip Line dropped
  /// the line.
  bool apply(std::string_view line, std::int64_t lineNumber, std::vector<std::string>* outputFields) {
    // The line operations change the line in place; without any, the line is used where it
    // stands (in the reader's text or in a batch), uncopied.
    if (!lineOperations_.empty()) {
      line_.assign(line);
      if (!lineOperations_.apply(line_, lineNumber)) return false;
      line = line_;
    }
    columnStage_.processLine(line, lineNumber, outputLine_, outputFields);
    return true;
  }
  /// The output line of the last line apply() kept.
  std::string_view outputLine() const { return outputLine_; }
  /// True when every line comes out of apply() as it went in, so that a caller needing no
  /// output fields may take the line itself as its output: no line operation changes it, and
  /// without a column separator the column stage hands it on whole.
  bool passesLinesOn() const { return lineOperations_.empty() && settings_.columnSeparator.empty(); }

  /// apply() for a line whose output line is kept elsewhere: appended to `output`, encoded
  /// when asked.
  LineOutcome applyInto(std::string_view line, std::int64_t lineNumber, std::string& output) {
    LineOutcome outcome;
    outcome.kept = apply(line, lineNumber, nullptr);
    if (!outcome.kept) return outcome;
    outcome.encoded = encode_;
    if (encode_) {
      FieldsAndLinesParser::encodeString(outputLine_, settings_.encodeEncoding, encodeErrorReplacement_,
                                         outcome.characters, output);
    } else {
      output.append(outputLine_);
    }
    return outcome;
  }

  const ColumnStage& columnStage() const { return columnStage_; }

 private:
  const FileSettings& settings_;
  const bool encode_;
  const std::string& encodeErrorReplacement_;
  std::vector<std::string>* warnings_ = nullptr;
  LineOperations lineOperations_;
  ColumnStage columnStage_;
  std::string line_;        // a line the line operations change
  std::string outputLine_;  // the column stage's output line
};

/// The part of a line's flow that takes the lines in file order, for one file.
class FileOrder {
 public:
  /// Records the columns of the file's first kept line.
  using RecordColumns = std::function<void(std::vector<ColumnEntry>)>;

  /// Lines go to `sink` (encoded already where their outcome says so, which the sink must
  /// want), counted in `statistics` and `progress`; warnings go to `log`. The columns of the
  /// first kept line are found with `columns` (the stage of the file's pipeline) and handed to
  /// `recordColumns`.
  FileOrder(LineSink& sink, const ColumnStage& columns, RunStatistics& statistics, RunProgress& progress, JobLog& log,
            RecordColumns recordColumns);

  /// Whether the sink shows the lines (a preview): it then wants the output fields of each
  /// kept line, which are made only for such a sink.
  bool showsLines() const { return showsLines_; }
  /// Takes the next line of the file: `asRead` as the reader gave it with `read`, and what
  /// LineWork made of it (`output`, `warnings`, `outputFields` when showsLines()). False when
  /// the file ends here: writing failed, or the sink needs no further lines. Inline: it runs
  /// for every line.
  bool take(std::string_view asRead, const ReadCounters& read, const LineOutcome& outcome, std::string_view output,
            std::span<const std::string> warnings, const std::vector<std::string>* outputFields) {
    statistics_.addRead(read);
    progress_.add(read.bytesRead);
    if (showsLines_) sink_.lineRead(asRead);
    if (!outcome.kept) {
      ++statistics_.linesSkipped;
      return !showsLines_ || sink_.wantsMoreLines();
    }
    if (!columnsRecorded_) recordColumns(asRead);
    for (const std::string& warning : warnings) logWarning(warning);
    if (showsLines_) sink_.lineKept(*outputFields);
    if (!(outcome.encoded ? sink_.addEncodedLine(output, outcome.characters) : sink_.addOutputLine(output))) {
      return false;
    }
    return !showsLines_ || sink_.wantsMoreLines();
  }
  /// Takes the counters of the last read, which found the end of the file and no line.
  void endOfFile(const ReadCounters& last);

 private:
  void recordColumns(std::string_view asRead);
  void logWarning(const std::string& warning);

  LineSink& sink_;
  const ColumnStage& columns_;
  RunStatistics& statistics_;
  RunProgress& progress_;
  JobLog& log_;
  RecordColumns recordColumns_;
  const bool showsLines_;
  bool columnsRecorded_ = false;
};

/// What the files of a run share, on whichever thread their lines are worked on.
struct RunLineValues {
  std::string decodeErrorReplacement = "?";
  std::string encodeErrorReplacement = "?";
  SharedDateValues sharedDates;  // what the run's reformatters, on any thread, have written
  ValueReformatter reformatter{DateEnvironment::current(), &sharedDates};  // the run thread's
};

/// One input file's lines, from its reader to its sink, on this thread or in batches.
class LineFlow {
 public:
  /// The lines of the file at `path`, with `pipeline` and read with `settings`, go to
  /// `sink`, counted in `statistics` and `progress`; warnings and read failures go to `log`,
  /// and the columns of the first kept line to `recordColumns`.
  LineFlow(const std::string& path, const std::vector<OperationRecord>& pipeline, const FileSettings& settings,
           RunLineValues& values, LineSink& sink, RunStatistics& statistics, RunProgress& progress, JobLog& log,
           FileOrder::RecordColumns recordColumns);

  /// Reads and works on every line of `fd` on this thread. False when a read failed, or
  /// when the run was stopped inside a match (MatchStop.h), which gives up the rest of the
  /// file: its output would not be what the pipeline makes of it.
  bool onThisThread(int fd);
  /// The same with `workers` threads working on batches of lines that this thread cuts from
  /// `fd`, and a thread of its own taking them back in order; `seekable` when the file can
  /// be read again from a given offset. A failure on any of the threads (memory that runs
  /// out, say) ends the file: the other threads finish and the failure goes on from this
  /// thread as an exception.
  bool inBatches(int fd, bool seekable, std::size_t workers);

 private:
  /// The end of reading the file: false, logged, when a read failed.
  bool ended(const ReadEnd& end, FileOrder& order);
  /// The end of reading the file at a stopped match: false, logged.
  bool stoppedInMatch();

  const std::string& path_;
  const std::vector<OperationRecord>& pipeline_;
  const FileSettings& settings_;
  RunLineValues& values_;
  LineSink& sink_;
  RunStatistics& statistics_;
  RunProgress& progress_;
  JobLog& log_;
  FileOrder::RecordColumns recordColumns_;
};

}  // namespace quarlo
