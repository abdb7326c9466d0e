// The file loop of a job run, its frame in the log, and the move of each file's output into
// the output folder.
#include "engine/JobRun.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include <unicode/datefmt.h>

#include "engine/FileSettings.h"
#include "engine/FileSink.h"
#include "engine/OutputFile.h"
#include "engine/RunInput.h"
#include "model/Localized.h"
#include "model/MatchStop.h"
#include "model/RecordKeys.h"
#include "model/UserDefaults.h"

namespace quarlo {

namespace {

// The most threads worth keeping busy on one file: past that many, the run thread, which
// cuts the file, and the writing thread are what the others wait for.
constexpr std::size_t kMostRunThreads = 8;

// Files whose ends (the output made durable and put in its place) may be under way at once
// while the run reads on: enough for the disk to take their flushes together, few enough
// that a stop or a failure leaves little still to finish.
constexpr std::size_t kFilesOnTheirWay = 4;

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

}  // namespace

JobRun::JobRun(PrepContext& context, std::string outputFolder)
    : owner_(context),
      log_(context.prepLog),
      stop_(context.stopJob),
      request_(context.request),
      outputFolder_(std::move(outputFolder)),
      progress_(owner_.progressReports(OwnerCall::Queued), owner_.progressReports(OwnerCall::Deferred)),
      ends_(log_, kFilesOnTheirWay) {}

void JobRun::run() {
  const MatchStopScope stopMatches(stop_.flag());  // an endless match must not outlast a stop
  start();
  for (std::size_t index = 0; !stop_.requested(); ++index) {
    std::optional<InputFileRecord> record = owner_.recordAt(index);
    if (!record) break;
    processFile(index, *record);
  }
  ends_.waitForAll();
  end();
}

void JobRun::start() {
  // Asked once: each costs kernel calls, and a run of many small files would pay them per file.
  runThreads_ = runThreadCount(request_.runThreads);
  placement_ = OutputPlacement::ofThisProcess();
  if (const UserDefaults* defaults = request_.userDefaults) {
    lineValues_.decodeErrorReplacement = defaults->textValue(keys::DecodeErrorReplacement, "?");
    lineValues_.encodeErrorReplacement = defaults->textValue(keys::EncodeErrorReplacement, "?");
  }
  log_.clearAtLeastOneFlags();
  if (const auto refusal = folderAccessRefusal(outputFolder_)) {
    log_.performAddToImportLog(LogLevel::Warning, localizedFormat("Could not access scoped folder \"%@\" [%@]",
                                                                  {outputFolder_, *refusal}));
    outputFolder_.clear();  // no output file can be opened: nothing goes elsewhere
  } else {
    removeStaleTemporaryFiles(outputFolder_, std::chrono::system_clock::now());
  }
  progress_.setTotal(owner_.startJob());
  log_.saveLogToFile(LogFileSave::Truncate);
  log_.performAddToImportLog(LogLevel::Info, localizedFormat("Job started %@", {mediumDateTime(request_.now())}));
}

void JobRun::end() {
  totals_.logTo(log_, CounterEntries::RunTotals);
  const char* status = stop_.requested()                                     ? "Job stopped by user"
                       : (log_.atLeastOneError() || log_.atLeastOneWarning()) ? "Job completed with issues"
                                                                             : "Job completed";
  log_.performAddToImportLog(LogLevel::Info, localized(status));
  log_.performAddToImportLog(LogLevel::Info, localizedFormat("Job ended %@", {mediumDateTime(request_.now())}));
  log_.saveLogToFile(LogFileSave::Append);
  owner_.updateUIAfterPrep();
  owner_.endJobRun();
}

void JobRun::processFile(std::size_t index, const InputFileRecord& record) {
  const FileSettings settings = FileSettings::fromPipeline(record.operations);
  // Shared with the file's end, which another thread finishes (FileEnds.h).
  auto statistics = std::make_shared<RunStatistics>();
  const std::shared_ptr<JobLog> log = ends_.logForNextFile();
  const std::string path = record.filePath.value_or(std::string());
  std::shared_ptr<PendingOutput> output;
  if (!stop_.requested()) {
    ends_.waitForOutputs(path);
    containingFailure(path, *log, [&] { output = readFile(index, path, record, settings, *statistics, *log); });
  }
  progress_.report(ProgressReport::Always);

  FileEnds::End end;
  if (output) {
    end.outputPath = output->path;
    end.temporary = {output->temporary->device(), output->temporary->inode()};
    // Appending copies the content into the output file and makes that durable instead.
    if (output->mode != writeMode::Append) end.prepare = [output] { output->temporary->sync(); };
  }
  end.finish = [this, path, log, statistics, output] {
    if (output) {
      containingFailure(path, *log, [&] {
        if (output->temporary->place(output->path, output->mode, placement_, *log)) owner_.addOutputFileURL(output->path);
      });
    }
    statistics->logTo(*log, CounterEntries::OfFile);
    totals_ += *statistics;
  };
  ends_.add(std::move(end));
}

std::shared_ptr<JobRun::PendingOutput> JobRun::readFile(std::size_t index, const std::string& path,
                                                        const InputFileRecord& record, const FileSettings& settings,
                                                        RunStatistics& statistics, JobLog& log) {
  RunInput input(path, log);
  if (!input.opened()) return nullptr;
  log.performAddToImportLog(LogLevel::Info, localizedFormat("Processing \"%@\"", {path}));
  if (!input.workable(record.operations, settings)) return nullptr;
  const std::string& name = settings.outputFileName;
  std::unique_ptr<TemporaryOutputFile> temporary;
  if (isPlainFileName(name) && !outputFolder_.empty()) {
    temporary = std::make_unique<TemporaryOutputFile>(outputFolder_);
    if (temporary->fd() < 0) {
      log.performAddToImportLog(LogLevel::Error, localizedFormat("Could not open \"%@\" for writing [errno %d]",
                                                                 {temporary->path(), temporary->error()}));
    }
  }
  std::string firstPiece;
  bool readWhole = input.firstRead(settings, lineValues_.decodeErrorReplacement, firstPiece);

  FileSink sink(settings, temporary ? temporary->fd() : -1, temporary ? temporary->path() : std::string(),
                lineValues_.encodeErrorReplacement, statistics, log);
  LineFlow lines(path, record.operations, settings, lineValues_, sink, statistics, progress_, log,
                 [this, index, &path](std::vector<ColumnEntry> entries) {
                   owner_.recordExpectedColumns(index, path, std::move(entries), OwnerCall::Queued);
                 });
  readWhole &= input.readLines(lines, runThreads_, request_.batchedFileBytes);
  sink.finish();

  if (name.empty()) {
    log.performAddToImportLog(LogLevel::Error, localized("Output file must have a file name."));
  } else if (!isPlainFileName(name)) {
    log.performAddToImportLog(LogLevel::Error,
                              localizedFormat("Output file name \"%@\" must not contain a folder.", {name}));
  } else if (outputFolder_.empty()) {
    log.performAddToImportLog(LogLevel::Error,
                              localizedFormat("Could not open output file \"%@\" for writing [errno %d]",
                                              {std::string(), EACCES}));
  } else if (temporary->fd() >= 0) {
    // Output of a file not read whole, or not written whole, would take the place of what
    // the output file holds: it is dropped, and the output file stays as it was.
    if (!readWhole || sink.failed()) {
      temporary->discard(log);
      return nullptr;
    }
    return std::make_shared<PendingOutput>(
        PendingOutput{std::move(temporary), outputFolder_ + "/" + name, settings.writeMode});
  }
  return nullptr;
}

}  // namespace quarlo
