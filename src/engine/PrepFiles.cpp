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
#include "engine/LineFlow.h"
#include "engine/OutputFile.h"
#include "engine/PipelineChecks.h"
#include "engine/PreviewRun.h"
#include "engine/RunStatistics.h"
#include "engine/ValueReformatter.h"
#include "model/FieldsAndLinesParser.h"
#include "model/Localized.h"
#include "model/MainThreadDispatcher.h"
#include "model/RecordKeys.h"
#include "model/UserDefaults.h"

namespace quarlo {

namespace {

// The most threads worth keeping busy on one file: past that many, the run thread, which
// cuts the file, and the writing thread are what the others wait for.
constexpr std::size_t kMostRunThreads = 8;

// The threads a job run keeps busy on a big file: `asked`, or one per core up to the most
// worth having.
std::size_t runThreadCount(std::size_t asked) {
  if (asked > 0) return asked;
  return std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, kMostRunThreads);
}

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
  PrepRun(PrepContext& context, const RunDictionary& run)
      : context_(context), log_(context.prepLog), run_(run), progress_(progressPost(context, run)) {}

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
  // Progress reports of a job run, posted to the owning thread.
  static RunProgress::Post progressPost(PrepContext& context, const RunDictionary& run) {
    if (!run.write || !context.showProgress || !context.dispatcher) return {};
    return [context = &context](std::int64_t done, std::int64_t total, std::function<void()> arrived) {
      context->dispatcher->post([context, done, total, arrived = std::move(arrived)] {
        arrived();
        context->showProgress(done, total);
      });
    };
  }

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
    lineValues_.decodeErrorReplacement = defaults ? defaults->textValue(keys::DecodeErrorReplacement, "?") : "?";
    lineValues_.encodeErrorReplacement = defaults ? defaults->textValue(keys::EncodeErrorReplacement, "?") : "?";
    log_.clearAtLeastOneFlags();
    if (run_.write) {
      outputFolder_ = run_.outputURL.value_or(std::string());
      if (const auto refusal = folderAccessRefusal(outputFolder_)) {
        log_.performAddToImportLog(LogLevel::Warning, localizedFormat("Could not access scoped folder \"%@\" [%@]",
                                                                      {outputFolder_, *refusal}));
        outputFolder_.clear();  // no output file can be opened: nothing goes elsewhere
      } else {
        removeStaleTemporaryFiles(outputFolder_, std::chrono::system_clock::now());
      }
      std::int64_t bytesTotal = 0;
      onOwner([this, &bytesTotal] {
        context_.outputFileURLsArray.clear();
        for (const InputFileRecord& record : context_.inputFilesArray) {
          struct stat info {};
          if (record.filePath && ::stat(record.filePath->c_str(), &info) == 0) bytesTotal += info.st_size;
        }
      });
      progress_.setTotal(bytesTotal);
      log_.saveLogToFile(true);
      log_.performAddToImportLog(LogLevel::Info,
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
    log_.performAddToImportLog(LogLevel::Info, localized(status));
    log_.performAddToImportLog(LogLevel::Info, localizedFormat("Job ended %@", {mediumDateTime(context_.now())}));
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
        log_.performAddToImportLog(LogLevel::Error, localizedFormat("Could not process \"%@\" [%@]", {path, e.what()}));
      }
    }
    if (run_.write) statistics.logTo(log_, false);
    totals_ += statistics;
    progress_.report(ProgressReport::Always);
  }

  void readFile(std::size_t index, const std::string& path, const InputFileRecord& record,
                const FileSettings& settings, RunStatistics& statistics) {
    // Opening a FIFO waits for a writer unless it is opened without blocking; reads then
    // block again, as reads of a file do.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
      log_.performAddToImportLog(LogLevel::Error,
                                 localizedFormat("Could not open \"%@\" for reading [errno %d]", {path, errno}));
      return;
    }
    const InputFile input{fd};
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (run_.write) log_.performAddToImportLog(LogLevel::Info, localizedFormat("Processing \"%@\"", {path}));
    // The file is read from its start twice (the first read, then the lines), so one that
    // cannot be rewound (a FIFO) is refused before anything is read from it.
    if (::lseek(fd, 0, SEEK_SET) < 0) {
      log_.performAddToImportLog(LogLevel::Error,
                                 localizedFormat("Could not rewind \"%@\" for reading [errno %d]", {path, errno}));
      return;
    }
    if (const std::optional<std::string> problem = pipelineProblem(record.operations, settings)) {
      log_.performAddToImportLog(LogLevel::Error, *problem);
      return;
    }
    const std::string& name = settings.outputFileName;
    std::optional<TemporaryOutputFile> temporary;
    if (run_.write && isPlainFileName(name) && !outputFolder_.empty()) {
      temporary.emplace(outputFolder_);
      if (temporary->fd() < 0) {
        log_.performAddToImportLog(LogLevel::Error, localizedFormat("Could not open \"%@\" for writing [errno %d]",
                                                                    {temporary->path(), temporary->error()}));
      }
    }
    bool readWhole = firstRead(fd, path, settings);

    std::unique_ptr<LineSink> sink;
    FileSink* fileSink = nullptr;
    if (run_.write) {
      auto writing = std::make_unique<FileSink>(settings, temporary ? temporary->fd() : -1,
                                                temporary ? temporary->path() : std::string(),
                                                lineValues_.encodeErrorReplacement, statistics, log_);
      fileSink = writing.get();
      sink = std::move(writing);
    } else {
      sink = std::make_unique<PreviewSink>(settings, context_);
    }
    LineFlow lines(path, record.operations, settings, lineValues_, *sink, statistics, progress_, log_,
                   [this, index, &path](std::vector<ColumnEntry> entries) {
                     recordExpectedColumns(index, path, std::move(entries));
                   });
    const std::size_t threads = run_.write ? runThreadCount(context_.runThreads) : 1;
    struct stat info {};
    if (threads > 1 && ::fstat(fd, &info) == 0 && info.st_size >= kBatchedFileBytes) {
      readWhole &= lines.inBatches(fd, S_ISREG(info.st_mode), threads);
    } else {
      readWhole &= lines.onThisThread(fd);
    }
    sink->finish();
    if (!run_.write) return;

    if (name.empty()) {
      log_.performAddToImportLog(LogLevel::Error, localized("Output file must have a file name."));
    } else if (!isPlainFileName(name)) {
      log_.performAddToImportLog(LogLevel::Error,
                                 localizedFormat("Output file name \"%@\" must not contain a folder.", {name}));
    } else if (outputFolder_.empty()) {
      log_.performAddToImportLog(LogLevel::Error,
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
                                                    lineValues_.decodeErrorReplacement, ignored, nullptr);
    if (status == kReadFailed || (status == kReadEndOfFile && text.empty())) {
      log_.performAddToImportLog(LogLevel::Error,
                                 localizedFormat("Could not read from \"%@\" [errno %d]", {path, errno}));
    }
    if (!run_.write) context_.previewInputString = std::move(text);
    if (::lseek(fd, 0, SEEK_SET) < 0) {
      log_.performAddToImportLog(LogLevel::Error,
                                 localizedFormat("Could not rewind \"%@\" for reading [errno %d]", {path, errno}));
      return false;
    }
    return status != kReadFailed;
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

  PrepContext& context_;
  JobLog& log_;
  const RunDictionary& run_;
  RunLineValues lineValues_;
  std::string outputFolder_;  // empty when there is none or access to it was refused
  RunStatistics totals_;
  RunProgress progress_;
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
