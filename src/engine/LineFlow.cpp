// The two parts of a line's flow, and the two ways of running them over a file.
#include "engine/LineFlow.h"

#include <algorithm>
#include <stdexcept>
#include <thread>

#include "engine/BatchCutter.h"
#include "engine/JobLog.h"
#include "engine/LineBatches.h"
#include "engine/LineSink.h"
#include "model/Localized.h"
#include "model/MatchStop.h"

namespace quarlo {

namespace {

// Batches read and not yet written: enough to keep every worker busy, few enough that memory
// stays small however many threads are asked for.
constexpr std::size_t kMostPendingBatches = 18;

// Of the threads a batched file keeps busy, the run thread cuts the file and one thread
// writes; the others apply the operations.
std::size_t workerCount(std::size_t threads) { return threads > 3 ? threads - 2 : 1; }

// The writing side of a batched file: takes the batches back in order and hands their lines
// to `order`. False when `order` ended the file (a write failure); on a batch a worker could
// not finish it sets `failure` to why. Either way it gives up the rest.
bool takeInOrder(LineBatchWorkers& workers, FileOrder& order, ReadEnd& rawEnd, std::string& failure) {
  while (std::unique_ptr<LineBatch> batch = workers.takeOldest()) {
    if (!batch->failure.empty()) {
      failure = batch->failure;
      workers.abandon();
      return true;
    }
    const std::span<const std::string> warnings(batch->warnings);
    for (std::size_t i = 0; i < batch->lineCount(); ++i) {
      const LineBatch::Outcome& outcome = batch->outcomes[i];
      const std::size_t warningsStart = i == 0 ? 0 : batch->outcomes[i - 1].warningsEnd;
      if (!order.take(batch->line(i), batch->reads[i], outcome.line, batch->outputLine(i),
                      warnings.subspan(warningsStart, outcome.warningsEnd - warningsStart), nullptr)) {
        workers.abandon();
        return false;
      }
    }
    if (batch->rawEndsFile) {
      rawEnd = {batch->rawReadFailure != 0 ? kReadFailed : kReadEndOfFile, batch->endCounters, batch->rawReadFailure};
    }
    workers.recycle(std::move(batch));
  }
  return true;
}

}  // namespace

LineWork::LineWork(const std::vector<OperationRecord>& pipeline, const FileSettings& settings,
                   ValueReformatter& reformatter, bool encode, const std::string& encodeErrorReplacement)
    : settings_(settings),
      encode_(encode),
      encodeErrorReplacement_(encodeErrorReplacement),
      lineOperations_(pipeline),
      columnStage_(pipeline, settings, reformatter,
                   [this](std::string warning) { warnings_->push_back(std::move(warning)); }) {}

FileOrder::FileOrder(LineSink& sink, const ColumnStage& columns, RunStatistics& statistics, RunProgress& progress,
                     JobLog& log, RecordColumns recordColumns)
    : sink_(sink),
      columns_(columns),
      statistics_(statistics),
      progress_(progress),
      log_(log),
      recordColumns_(std::move(recordColumns)),
      showsLines_(sink.showsLines()) {}

void FileOrder::recordColumns(std::string_view asRead) {
  columnsRecorded_ = true;
  recordColumns_(columns_.expectedColumns(asRead));
}

void FileOrder::logWarning(const std::string& warning) { log_.performAddToImportLog(LogLevel::Warning, warning); }

void FileOrder::endOfFile(const ReadCounters& last) {
  statistics_.addRead(last);
  progress_.add(last.bytesRead);
}

LineFlow::LineFlow(const std::string& path, const std::vector<OperationRecord>& pipeline,
                   const FileSettings& settings, RunLineValues& values, LineSink& sink, RunStatistics& statistics,
                   RunProgress& progress, JobLog& log, FileOrder::RecordColumns recordColumns)
    : path_(path),
      pipeline_(pipeline),
      settings_(settings),
      values_(values),
      sink_(sink),
      statistics_(statistics),
      progress_(progress),
      log_(log),
      recordColumns_(std::move(recordColumns)) {}

bool LineFlow::onThisThread(int fd) {
  LineWork work(pipeline_, settings_, values_.reformatter, false, values_.encodeErrorReplacement);
  FileOrder order(sink_, work.columnStage(), statistics_, progress_, log_, recordColumns_);
  std::vector<std::string> warnings;
  work.sendWarningsTo(warnings);
  std::vector<std::string> fields;
  std::vector<std::string>* const outputFields = order.showsLines() ? &fields : nullptr;
  std::string text;
  text.reserve(LineReader::kMaxLinePieceUnits * 3);
  LineReader reader(settings_.lineReading(values_.decodeErrorReplacement), fd);
  // A line that passes on as it is goes to the sink from the reader's text, uncopied; when
  // the reader knows its characters to be clusters of their own and UTF-8 is wanted, it is
  // its own output, counted without a look at its bytes.
  const bool asRead = work.passesLinesOn() && !order.showsLines();
  const bool asUtf8 = asRead && sink_.wantsEncodedLines() && settings_.encodeEncoding == encoding::UTF8;
  std::int64_t lineNumber = 0;
  ReadEnd end;
  try {
    end = readEachLine(reader, &text,
                       [&](std::string_view line, const ReadCounters& read, std::int32_t) -> std::string* {
                         ++lineNumber;
                         bool taken = false;
                         if (asRead) {
                           const std::int64_t characters = asUtf8 ? reader.lastLineOrdinaryCharacters() : -1;
                           const LineOutcome outcome =
                               characters >= 0 ? LineOutcome{true, characters, true} : LineOutcome{true};
                           taken = order.take(line, read, outcome, line, {}, nullptr);
                         } else {
                           warnings.clear();
                           const bool kept = work.apply(line, lineNumber, outputFields);
                           taken = order.take(line, read, {kept}, work.outputLine(), warnings, outputFields);
                         }
                         if (!taken) return nullptr;
                         text.clear();
                         return &text;
                       });
  } catch (const MatchStopped&) {
    return stoppedInMatch();
  }
  return end.status == kReadLine || ended(end, order);
}

bool LineFlow::inBatches(int fd, bool seekable, std::size_t threads) {
  const std::size_t workers = workerCount(threads);
  const LineReadSettings reading = settings_.lineReading(values_.decodeErrorReplacement);
  LineBatchWorkers batchWorkers(workers, pipeline_, settings_, reading, sink_.wantsEncodedLines(),
                                values_.encodeErrorReplacement, values_.sharedDates,
                                std::min(2 * workers + 2, kMostPendingBatches));
  // The workers have stages of their own; this one finds the columns of the first kept line.
  const ColumnStage columns(pipeline_, settings_, values_.reformatter, warningsTo(log_));
  FileOrder order(sink_, columns, statistics_, progress_, log_, recordColumns_);
  bool orderEnded = false;
  ReadEnd rawEnd;       // how reading ended, when a worker read the end
  std::string failure;  // why the writing thread or a worker gave up the file
  std::thread writer([&] {
    try {
      orderEnded = !takeInOrder(batchWorkers, order, rawEnd, failure);
    } catch (const std::exception& e) {
      failure = e.what();
      batchWorkers.abandon();
    }
  });
  BatchCutter cutter(fd, reading, batchWorkers);
  try {
    cutter.cut(seekable);
  } catch (...) {
    batchWorkers.endSubmitting();
    writer.join();
    throw;
  }
  batchWorkers.endSubmitting();
  writer.join();
  // Once the run is stopped, the workers' matches fail as they stop; the file was not read
  // whole either way.
  if (!failure.empty() && matchStopRequested()) return stoppedInMatch();
  if (!failure.empty()) throw std::runtime_error(failure);
  // A write failure ends the file at the same line as on one thread: what was read past it
  // is dropped uncounted.
  if (orderEnded) return true;
  return ended(cutter.endsInRaw() ? rawEnd : cutter.end(), order);
}

bool LineFlow::stoppedInMatch() {
  log_.performAddToImportLog(LogLevel::Info,
                             localizedFormat("Stopped while reading \"%@\"; its output file is left as it was", {path_}));
  return false;
}

bool LineFlow::ended(const ReadEnd& end, FileOrder& order) {
  if (end.status == kReadFailed) {
    log_.performAddToImportLog(LogLevel::Error,
                               localizedFormat("Could not read from \"%@\" [errno %d]", {path_, end.error}));
    return false;
  }
  order.endOfFile(end.last);
  return true;
}

}  // namespace quarlo
