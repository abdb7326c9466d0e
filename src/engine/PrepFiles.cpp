// The run driver: the run frame, the file loop, the per-line flow and the move of each
// file's output into the output folder.
#include "engine/PrepFiles.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <stdexcept>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include <unicode/datefmt.h>

#include "engine/ColumnStage.h"
#include "engine/FileSettings.h"
#include "engine/FileSink.h"
#include "engine/LineBatches.h"
#include "engine/LineOperations.h"
#include "engine/OutputFile.h"
#include "engine/PipelineChecks.h"
#include "engine/PreviewRun.h"
#include "engine/RunStatistics.h"
#include "engine/ValueReformatter.h"
#include "model/FieldsAndLinesParser.h"
#include "model/LineChunks.h"
#include "model/Localized.h"
#include "model/MainThreadDispatcher.h"
#include "model/RecordKeys.h"
#include "model/UserDefaults.h"

namespace quarlo {

namespace {

constexpr std::int64_t kProgressStep = 1 << 20;  // bytes read between progress reports

// Input bytes per batch of lines, and the most threads worth keeping busy on one file: past
// that many, the run thread, which cuts the file, and the writing thread are what the others
// wait for.
constexpr std::size_t kBatchBytes = 256 << 10;
constexpr std::size_t kMostRunThreads = 8;
// Batches read and not yet written: enough to keep every worker busy, few enough that memory
// stays small however many threads are asked for.
constexpr std::size_t kMostPendingBatches = 18;

// The threads a job run keeps busy on a big file: `asked`, or one per core up to the most
// worth having.
std::size_t runThreadCount(std::size_t asked) {
  if (asked > 0) return asked;
  return std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, kMostRunThreads);
}

// Of those, the run thread reads and one thread writes; the others apply the operations.
std::size_t workerCount(std::size_t threads) { return threads > 3 ? threads - 2 : 1; }

// The date and time in the medium styles of the user's locale.
std::string mediumDateTime(std::chrono::system_clock::time_point when) {
  std::unique_ptr<icu::DateFormat> format(
      icu::DateFormat::createDateTimeInstance(icu::DateFormat::kMedium, icu::DateFormat::kMedium));
  if (!format) return {};
  const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(when.time_since_epoch()).count();
  icu::UnicodeString text;
  format->format(static_cast<UDate>(millis), text);
  std::string out;
  text.toUTF8String(out);
  return out;
}

// Whether the output folder can be written into; the reason when it cannot.
std::optional<std::string> folderAccessRefusal(const std::string& path) {
  struct stat info {};
  if (path.empty()) return std::string(std::strerror(ENOENT));
  if (::stat(path.c_str(), &info) != 0) return std::string(std::strerror(errno));
  if (!S_ISDIR(info.st_mode)) return std::string(std::strerror(ENOTDIR));
  if (::access(path.c_str(), W_OK | X_OK) != 0) return std::string(std::strerror(errno));
  return std::nullopt;
}

// The input file's descriptor, closed however the file's turn ends.
struct InputFile {
  explicit InputFile(int descriptor) : fd(descriptor) {}
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;
  ~InputFile() { ::close(fd); }
  const int fd;
};

class PrepRun {
 public:
  PrepRun(PrepContext& context, const RunDictionary& run) : context_(context), log_(context.prepLog), run_(run) {}

  void execute() {
    start();
    if (run_.write) {
      for (std::size_t index = 0; !context_.stopJob.load(); ++index) {
        std::optional<InputFileRecord> record = recordAt(index);
        if (!record) break;
        processFile(index, *record);
      }
      endJob();
      return;
    }
    if (context_.selectedFileIndexes.count() == 1) {
      const std::uint64_t index = *context_.selectedFileIndexes.firstIndex();
      if (index < context_.inputFilesArray.size()) {
        context_.linesInCurrentFile = 0;
        const InputFileRecord record = context_.inputFilesArray[index];
        if (!context_.stopJob.load()) processFile(index, record);
      }
    }
    onOwner([this] {
      if (context_.updatePreviewPanel) context_.updatePreviewPanel();
    });
  }

 private:
  // Runs `work` on the owning thread and waits for it.
  void onOwner(const std::function<void()>& work) {
    if (context_.dispatcher) {
      context_.dispatcher->postAndWait(work);
    } else {
      work();
    }
  }

  // A copy of the input file record at `index` as it is now, or nullopt past the list's end.
  std::optional<InputFileRecord> recordAt(std::size_t index) {
    std::optional<InputFileRecord> record;
    onOwner([&] {
      if (index < context_.inputFilesArray.size()) record = context_.inputFilesArray[index];
    });
    return record;
  }

  void start() {
    const UserDefaults* defaults = context_.userDefaults;
    decodeErrorReplacement_ = defaults ? defaults->textValue(keys::DecodeErrorReplacement, "?") : "?";
    encodeErrorReplacement_ = defaults ? defaults->textValue(keys::EncodeErrorReplacement, "?") : "?";
    log_.clearAtLeastOneFlags();
    if (run_.write) {
      outputFolder_ = run_.outputURL.value_or(std::string());
      if (const auto refusal = folderAccessRefusal(outputFolder_)) {
        log_.performAddToImportLog(logLevel::Warning, localizedFormat("Could not access scoped folder \"%@\" [%@]",
                                                                      {outputFolder_, *refusal}));
        outputFolder_.clear();  // no output file can be opened: nothing goes elsewhere
      } else {
        removeStaleTemporaryFiles(outputFolder_, std::chrono::system_clock::now());
      }
      onOwner([this] {
        context_.outputFileURLsArray.clear();
        for (const InputFileRecord& record : context_.inputFilesArray) {
          struct stat info {};
          if (record.filePath && ::stat(record.filePath->c_str(), &info) == 0) bytesTotal_ += info.st_size;
        }
      });
      log_.saveLogToFile(true);
      log_.performAddToImportLog(logLevel::Info,
                                 localizedFormat("Job started %@", {mediumDateTime(context_.now())}));
      return;
    }
    context_.previewInputString.clear();
    context_.previewOutputString.clear();
    context_.previewInputRows.clear();
    context_.previewOutputRows.clear();
    context_.previewInputRows.reserve(PreviewSink::kPreviewLines);
    context_.previewOutputRows.reserve(PreviewSink::kPreviewLines);
  }

  void endJob() {
    totals_.logTo(log_, true);
    const char* status = context_.stopJob.load() ? "Job stopped by user"
                         : (log_.atLeastOneError() || log_.atLeastOneWarning()) ? "Job completed with issues"
                                                                               : "Job completed";
    log_.performAddToImportLog(logLevel::Info, localized(status));
    log_.performAddToImportLog(logLevel::Info, localizedFormat("Job ended %@", {mediumDateTime(context_.now())}));
    log_.saveLogToFile(false);
    onOwner([this] {
      if (context_.updateUIAfterPrep) context_.updateUIAfterPrep();
    });
    // Cleared on the owning thread after the progress indicator is hidden, so an owner that
    // serves its dispatcher until runningJob is clear sees the change as posted work.
    PrepContext* context = &context_;
    auto finish = [context] {
      if (context->hideProgressIndicator) context->hideProgressIndicator();
      context->runningJob.store(false);
    };
    if (context_.dispatcher) {
      context_.dispatcher->post(finish);
    } else {
      finish();
    }
  }

  void processFile(std::size_t index, const InputFileRecord& record) {
    const FileSettings settings = FileSettings::fromPipeline(record.operations);
    if (!run_.write) context_.previewInputLineSeparator = settings.lineSeparator;
    RunStatistics statistics;
    const std::string path = record.filePath.value_or(std::string());
    if (!context_.stopJob.load()) {
      // Whatever fails while a file is worked on (memory that runs out, say) ends that file
      // only: the run goes on with the next one.
      try {
        readFile(index, path, record, settings, statistics);
      } catch (const std::exception& e) {
        log_.performAddToImportLog(logLevel::Error, localizedFormat("Could not process \"%@\" [%@]", {path, e.what()}));
      }
    }
    if (run_.write) statistics.logTo(log_, false);
    totals_ += statistics;
    reportProgress(true);
  }

  void readFile(std::size_t index, const std::string& path, const InputFileRecord& record,
                const FileSettings& settings, RunStatistics& statistics) {
    // Opening a FIFO waits for a writer unless it is opened without blocking; reads then
    // block again, as reads of a file do.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
      log_.performAddToImportLog(logLevel::Error,
                                 localizedFormat("Could not open \"%@\" for reading [errno %d]", {path, errno}));
      return;
    }
    const InputFile input{fd};
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (run_.write) log_.performAddToImportLog(logLevel::Info, localizedFormat("Processing \"%@\"", {path}));
    // The file is read from its start twice (the first read, then the lines), so one that
    // cannot be rewound (a FIFO) is refused before anything is read from it.
    if (::lseek(fd, 0, SEEK_SET) < 0) {
      log_.performAddToImportLog(logLevel::Error,
                                 localizedFormat("Could not rewind \"%@\" for reading [errno %d]", {path, errno}));
      return;
    }
    if (const std::optional<std::string> problem = pipelineProblem(record.operations, settings)) {
      log_.performAddToImportLog(logLevel::Error, *problem);
      return;
    }
    const std::string& name = settings.outputFileName;
    std::optional<TemporaryOutputFile> temporary;
    if (run_.write && isPlainFileName(name) && !outputFolder_.empty()) {
      temporary.emplace(outputFolder_);
      if (temporary->fd() < 0) {
        log_.performAddToImportLog(logLevel::Error, localizedFormat("Could not open \"%@\" for writing [errno %d]",
                                                                    {temporary->path(), temporary->error()}));
      }
    }
    bool readWhole = firstRead(fd, path, settings);

    std::unique_ptr<LineSink> sink;
    FileSink* fileSink = nullptr;
    if (run_.write) {
      auto writing = std::make_unique<FileSink>(settings, temporary ? temporary->fd() : -1,
                                                temporary ? temporary->path() : std::string(),
                                                encodeErrorReplacement_, statistics, log_);
      fileSink = writing.get();
      sink = std::move(writing);
    } else {
      sink = std::make_unique<PreviewSink>(settings, context_);
    }
    const std::size_t threads = run_.write ? runThreadCount(context_.runThreads) : 1;
    struct stat info {};
    if (threads > 1 && ::fstat(fd, &info) == 0 && info.st_size >= kBatchedFileBytes) {
      const std::size_t workers = workerCount(threads);
      LineBatchWorkers batchWorkers(workers, record.operations, settings, decodeErrorReplacement_,
                                    sink->wantsEncodedLines(), encodeErrorReplacement_, sharedDates_,
                                    std::min(2 * workers + 2, kMostPendingBatches));
      readWhole &= readLinesInBatches(fd, S_ISREG(info.st_mode), index, path, record, settings, batchWorkers, *sink,
                                      statistics);
    } else {
      readWhole &= readLines(fd, index, path, record, settings, *sink, statistics);
    }
    sink->finish();
    if (!run_.write) return;

    if (name.empty()) {
      log_.performAddToImportLog(logLevel::Error, localized("Output file must have a file name."));
    } else if (!isPlainFileName(name)) {
      log_.performAddToImportLog(logLevel::Error,
                                 localizedFormat("Output file name \"%@\" must not contain a folder.", {name}));
    } else if (outputFolder_.empty()) {
      log_.performAddToImportLog(logLevel::Error,
                                 localizedFormat("Could not open output file \"%@\" for writing [errno %d]",
                                                 {std::string(), EACCES}));
    } else if (temporary->fd() >= 0) {
      // Output of a file not read whole, or not written whole, would take the place of what
      // the output file holds: it is dropped, and the output file stays as it was.
      if (!readWhole || fileSink->failed()) {
        temporary->discard(log_);
        return;
      }
      const std::string outputPath = outputFolder_ + "/" + name;
      if (temporary->place(outputPath, settings.writeMode, log_)) {
        onOwner([this, &outputPath] { context_.outputFileURLsArray.push_back(outputPath); });
      }
    }
  }

  // The first read: up to one piece of the file with no separators or rules, which shows
  // whether the file can be read at all and, in a preview, gives the input text shown. False
  // when the file cannot be read, or read again from its start (an empty file can).
  bool firstRead(int fd, const std::string& path, const FileSettings& settings) {
    FieldsAndLinesParser reader;
    std::string text;
    ReadCounters ignored;
    errno = 0;
    const std::int32_t status = reader.readLineFrom(fd, settings.decodeEncoding, {}, {}, {}, text, nullptr,
                                                    decodeErrorReplacement_, ignored, nullptr);
    if (status == kReadFailed || (status == kReadEndOfFile && text.empty())) {
      log_.performAddToImportLog(logLevel::Error,
                                 localizedFormat("Could not read from \"%@\" [errno %d]", {path, errno}));
    }
    if (!run_.write) context_.previewInputString = std::move(text);
    if (::lseek(fd, 0, SEEK_SET) < 0) {
      log_.performAddToImportLog(logLevel::Error,
                                 localizedFormat("Could not rewind \"%@\" for reading [errno %d]", {path, errno}));
      return false;
    }
    return status != kReadFailed;
  }

  // Reads the lines of the file into `sink`. False when a read failed.
  bool readLines(int fd, std::size_t index, const std::string& path, const InputFileRecord& record,
                 const FileSettings& settings, LineSink& sink, RunStatistics& statistics) {
    LineOperations lineOperations(record.operations);
    ColumnStage columnStage(record.operations, settings, reformatter_, warningsTo(log_));
    FieldsAndLinesParser reader;
    std::string line;
    std::string rawLine;  // the line as read, kept until the first kept line is found
    std::vector<std::string> outputFields;
    std::string outputLine;
    bool columnsRecorded = false;
    line.reserve(FieldsAndLinesParser::kMaxLinePieceUnits * 3);
    for (std::int64_t lineIndex = 0;; ++lineIndex) {
      line.clear();
      ReadCounters counters;
      const std::int32_t status =
          reader.readLineFrom(fd, settings.decodeEncoding, settings.quote, settings.lineSeparator,
                              settings.columnSeparator, line, &settings.rules, decodeErrorReplacement_, counters,
                              nullptr);
      if (status == kReadFailed) {
        log_.performAddToImportLog(logLevel::Error,
                                   localizedFormat("Could not read from \"%@\" [errno %d]", {path, errno}));
        return false;
      }
      statistics.addRead(counters);
      addProgress(counters.bytesRead);
      if (status == kReadEndOfFile && line.empty()) return true;

      sink.lineRead(line);
      if (!columnsRecorded) rawLine = line;
      if (!lineOperations.apply(line, lineIndex + 1)) {
        ++statistics.linesSkipped;
      } else {
        if (!columnsRecorded) {
          columnsRecorded = true;
          recordExpectedColumns(index, path, columnStage.expectedColumns(rawLine));
        }
        const bool keptFields = sink.wantsKeptFields();
        columnStage.processLine(line, lineIndex + 1, outputLine, keptFields ? &outputFields : nullptr);
        if (keptFields) sink.lineKept(outputFields);
        if (!sink.addOutputLine(outputLine)) return true;  // the sink failed, not reading
      }
      if (status == kReadEndOfFile || !sink.wantsMoreLines()) return true;
    }
  }

  // How reading a file ended: the status of the last read, the counters of a read that found
  // the end with no line, the errno of a failed one.
  struct ReadEnd {
    std::int32_t status = kReadLine;
    ReadCounters last;
    int error = 0;
  };

  // Where the run thread of a batched run stands in its file.
  struct BatchedReading {
    int fd;
    const FileSettings& settings;
    LineBatchWorkers& workers;
    std::int64_t linesTaken = 0;  // lines handed to batches so far
    std::uint64_t offset = 0;     // where the next of them starts in the file
    ReadEnd end;                  // how reading ended, when this thread read the end
    bool endsInRaw = false;       // ... or a worker did, reading the last batch's bytes
  };

  // readLines with the work spread over threads: this thread cuts the file into batches, the
  // workers read their lines and apply the line operations and the column stage, and a
  // writing thread takes the results back in file order, adding the counters, logging and
  // writing line by line as readLines does, so that every count, entry and byte is the same.
  // A write failure ends the file at the same line: reading stops and what was read past it
  // is dropped uncounted.
  //
  // Where the settings allow it (see certainLines), this thread only finds line ends it is
  // sure of and hands over the bytes up to them, which the workers read; across a stretch it
  // cannot be sure of (an ill-formed byte, a very long line) it reads the lines itself, a
  // batch at a time, until a line ends cleanly, and cuts from there again. False when a read
  // failed.
  //
  // A failure on any of the threads (memory that runs out, say) ends the file: the other
  // threads finish and the failure goes on from this thread as an exception.
  bool readLinesInBatches(int fd, bool seekable, std::size_t index, const std::string& path,
                          const InputFileRecord& record, const FileSettings& settings, LineBatchWorkers& workers,
                          LineSink& sink, RunStatistics& statistics) {
    bool writeFailed = false;
    ReadEnd rawEnd;        // how reading ended, when a worker read the end
    std::string failure;   // why the writing thread or a worker gave up the file
    std::thread writer([&] {
      try {
        writeBatches(index, path, record, settings, workers, sink, statistics, writeFailed, rawEnd, failure);
      } catch (const std::exception& e) {
        failure = e.what();
        workers.abandon();
      }
    });
    BatchedReading reading{fd, settings, workers, 0, 0, {}, false};
    try {
      const bool cut = seekable && hasCertainLines(settings.decodeEncoding, settings.quote, settings.lineSeparator,
                                                   !settings.rules.empty());
      bool inChunks = cut;
      while (inChunks ? cutIntoChunks(reading) : readLineBatches(reading, cut)) inChunks = !inChunks;
    } catch (...) {
      workers.endSubmitting();
      writer.join();
      throw;
    }
    workers.endSubmitting();
    writer.join();
    if (!failure.empty()) throw std::runtime_error(failure);
    if (writeFailed) return true;  // the sink failed, not reading
    const ReadEnd& end = reading.endsInRaw ? rawEnd : reading.end;
    if (end.status == kReadFailed) {
      log_.performAddToImportLog(logLevel::Error,
                                 localizedFormat("Could not read from \"%@\" [errno %d]", {path, end.error}));
      return false;
    }
    statistics.addRead(end.last);
    addProgress(end.last.bytesRead);
    return true;
  }

  // Hands the file from reading.offset to the workers in batches of bytes cut at certain line
  // ends. True when a stretch with no certain line end must be read line by line from
  // reading.offset; false when the file or the run has ended.
  bool cutIntoChunks(BatchedReading& reading) {
    std::string carried;  // bytes read past the last cut
    for (;;) {
      std::unique_ptr<LineBatch> batch = reading.workers.emptyBatch();
      batch->firstLineNumber = reading.linesTaken + 1;
      if (!batch->rawBytes) batch->rawBytes = std::make_unique_for_overwrite<char[]>(kBatchBytes);
      char* const raw = batch->rawBytes.get();
      std::memcpy(raw, carried.data(), carried.size());
      std::size_t filled = carried.size();
      bool atEnd = false;
      while (!atEnd && filled < kBatchBytes) {
        const ssize_t n = ::read(reading.fd, raw + filled, kBatchBytes - filled);
        if (n < 0 && errno == EINTR) continue;
        atEnd = n <= 0;
        if (n < 0) batch->rawReadFailure = errno;
        if (n > 0) filled += static_cast<std::size_t>(n);
      }
      batch->rawLength = filled;
      if (atEnd) {
        // The rest of the file, whatever it holds: a reader fresh at its start reads it as
        // the file's reader would.
        batch->rawEndsFile = true;
        reading.endsInRaw = true;
        reading.workers.submit(std::move(batch));
        return false;
      }
      const CertainLines certain =
          certainLines(batch->raw(), reading.settings.quote, reading.settings.lineSeparator[0], &batch->lineEnds,
                       &batch->lineCharacters);
      if (certain.lines == 0) {
        reading.workers.recycle(std::move(batch));
        return seekTo(reading, reading.offset);
      }
      carried.assign(batch->raw().substr(certain.bytes));
      batch->rawLength = certain.bytes;
      batch->linesInRaw = true;
      reading.linesTaken += certain.lines;
      reading.offset += certain.bytes;
      if (!reading.workers.submit(std::move(batch))) return false;
    }
  }

  // Reads lines on this thread into batches from reading.offset. With `backToChunks`, stops
  // after a full batch whose last line ended at its separator (a reader is fresh there) and
  // returns true; false at the end of the file or of the run.
  bool readLineBatches(BatchedReading& reading, bool backToChunks) {
    const FileSettings& settings = reading.settings;
    FieldsAndLinesParser reader;
    // Lines are read straight into the batch, with room for a whole line piece past its size.
    const auto emptyBatch = [&reading] {
      std::unique_ptr<LineBatch> batch = reading.workers.emptyBatch();
      batch->firstLineNumber = reading.linesTaken + 1;
      batch->text.reserve(kBatchBytes + FieldsAndLinesParser::kMaxLinePieceUnits * 3);
      return batch;
    };
    std::unique_ptr<LineBatch> batch = emptyBatch();
    std::int32_t status = kReadLine;
    while (status == kReadLine) {
      ReadCounters counters;
      status = reader.readLineFrom(reading.fd, settings.decodeEncoding, settings.quote, settings.lineSeparator,
                                   settings.columnSeparator, batch->text, &settings.rules, decodeErrorReplacement_,
                                   counters, nullptr);
      if (status == kReadFailed) {
        reading.end.error = errno;
        break;
      }
      if (status == kReadEndOfFile && batch->text.size() == batch->endedText()) {
        reading.end.last = counters;
        break;
      }
      batch->endLine(counters);
      ++reading.linesTaken;
      reading.offset += static_cast<std::uint64_t>(counters.bytesRead);
      if (batch->text.size() < kBatchBytes && status == kReadLine) continue;
      const bool fresh = status == kReadLine && counters.linesRead == 1 && counters.maxLengthLinesRead == 0;
      if (!reading.workers.submit(std::move(batch))) return false;
      if (backToChunks && fresh) return seekTo(reading, reading.offset);
      batch = emptyBatch();
    }
    reading.end.status = status;
    if (batch->lineCount() > 0) reading.workers.submit(std::move(batch));
    return false;
  }

  // Moves the file position to `offset` for the next way of reading: true, or false with the
  // failure as the end of reading.
  static bool seekTo(BatchedReading& reading, std::uint64_t offset) {
    if (::lseek(reading.fd, static_cast<off_t>(offset), SEEK_SET) >= 0) return true;
    reading.end = {kReadFailed, {}, errno};
    return false;
  }

  // The writing side of readLinesInBatches: takes the batches back in order and hands their
  // lines on; on a write failure it sets `failed`, and on a batch a worker could not finish
  // it sets `failure` to why, and gives up the rest.
  void writeBatches(std::size_t index, const std::string& path, const InputFileRecord& record,
                    const FileSettings& settings, LineBatchWorkers& workers, LineSink& sink,
                    RunStatistics& statistics, bool& failed, ReadEnd& rawEnd, std::string& failure) {
    const ColumnStage columnStage(record.operations, settings, reformatter_, warningsTo(log_));
    bool columnsRecorded = false;
    const bool encoded = sink.wantsEncodedLines();
    while (std::unique_ptr<LineBatch> batch = workers.takeOldest()) {
      if (!batch->failure.empty()) {
        failure = batch->failure;
        workers.abandon();
        return;
      }
      for (std::size_t i = 0; i < batch->lineCount(); ++i) {
        statistics.addRead(batch->reads[i]);
        addProgress(batch->reads[i].bytesRead);
        const LineBatch::Outcome& outcome = batch->outcomes[i];
        if (!outcome.kept) {
          ++statistics.linesSkipped;
          continue;
        }
        if (!columnsRecorded) {
          columnsRecorded = true;
          recordExpectedColumns(index, path, columnStage.expectedColumns(batch->line(i)));
        }
        for (std::size_t w = i == 0 ? 0 : batch->outcomes[i - 1].warningsEnd; w < outcome.warningsEnd; ++w) {
          log_.performAddToImportLog(logLevel::Warning, batch->warnings[w]);
        }
        const std::string_view output = batch->outputLine(i);
        if (!(encoded ? sink.addEncodedLine(output, outcome.characters) : sink.addOutputLine(output))) {
          failed = true;
          workers.abandon();
          return;
        }
      }
      if (batch->rawEndsFile) {
        rawEnd = {batch->rawReadFailure != 0 ? kReadFailed : kReadEndOfFile, batch->endCounters,
                  batch->rawReadFailure};
      }
      workers.recycle(std::move(batch));
    }
  }

  // Writes only ExpectedColumnsInLine into the live record, on the owning thread, so that a
  // change the user made to the record meanwhile is kept. The record is found by position
  // and must still be the same file.
  void recordExpectedColumns(std::size_t index, const std::string& path, std::vector<ColumnEntry> entries) {
    onOwner([&] {
      if (index >= context_.inputFilesArray.size()) return;
      InputFileRecord& live = context_.inputFilesArray[index];
      if (live.filePath.value_or(std::string()) != path) return;
      live.expectedColumnsInLine = std::move(entries);
    });
  }

  void addProgress(std::int64_t bytes) {
    bytesDone_ += bytes;
    if (bytesDone_ >= nextProgress_) reportProgress(false);
  }

  // Posts the progress to the owning thread unless a report is still queued there.
  void reportProgress(bool always) {
    if (!run_.write || !context_.showProgress || !context_.dispatcher) return;
    nextProgress_ = bytesDone_ + kProgressStep;
    if (progressPending_->exchange(true) && !always) return;
    PrepContext* context = &context_;
    context_.dispatcher->post([context, pending = progressPending_, done = bytesDone_, total = bytesTotal_] {
      pending->store(false);
      context->showProgress(done, total);
    });
  }

  PrepContext& context_;
  JobLog& log_;
  const RunDictionary& run_;
  std::string decodeErrorReplacement_;
  std::string encodeErrorReplacement_;
  std::string outputFolder_;  // empty when there is none or access to it was refused
  SharedDateValues sharedDates_;  // what the run's reformatters, on any thread, have written
  ValueReformatter reformatter_{DateEnvironment::current(), &sharedDates_};
  RunStatistics totals_;
  std::int64_t bytesDone_ = 0;
  std::int64_t bytesTotal_ = 0;
  std::int64_t nextProgress_ = kProgressStep;
  std::shared_ptr<std::atomic<bool>> progressPending_ = std::make_shared<std::atomic<bool>>(false);
};

}  // namespace

void prepFiles(PrepContext& context, const RunDictionary& run) {
  PrepRun(context, run).execute();
}

std::thread startJobRunThread(PrepContext& context, RunDictionary run) {
  context.runningJob.store(true);
  return std::thread([&context, run = std::move(run)] { prepFiles(context, run); });
}

}  // namespace quarlo
