// quarlo-cli run JOBFILE --output DIR: a job run of the job file's input files into DIR with
// the job file's defaults; `run --saved NAME --output DIR` runs the file job saved under NAME
// with its own files and pipelines. The run has its own thread, as in the desktop application; this
// thread serves the run's dispatcher meanwhile and draws the progress bar when standard error
// is a terminal. The job log goes to Log/LastLog.txt and, after the run, to standard error.
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>
#include <unistd.h>

#include <CLI/CLI.hpp>

#include "cli/CliMessages.h"
#include "cli/Commands.h"
#include "cli/JobInputs.h"
#include "cli/SavedJobs.h"
#include "engine/JobLog.h"
#include "engine/PrepFiles.h"
#include "model/JobFile.h"
#include "model/MemoryUserDefaults.h"
#include "model/RunLoopDispatcher.h"

namespace quarlo::cli {

namespace {

constexpr int kBarWidth = 40;
constexpr std::size_t kLogBlockBytes = 64 * 1024;

// A job run's progress as a bar on the terminal, cleared when the run ends; nothing when the
// errors do not go to a terminal.
class TerminalProgress : public PrepObserver {
 public:
  TerminalProgress(std::ostream& err, bool terminal) : err_(err), terminal_(terminal) {}

  void showProgress(std::int64_t done, std::int64_t total) override {
    if (!terminal_) return;
    const int percent = total > 0 ? static_cast<int>(std::min<std::int64_t>(100, done * 100 / total)) : 100;
    const int filled = percent * kBarWidth / 100;
    err_ << "\r[" << std::string(static_cast<std::size_t>(filled), '#')
         << std::string(static_cast<std::size_t>(kBarWidth - filled), ' ') << "] " << percent << "%" << std::flush;
  }
  void hideProgressIndicator() override {
    if (terminal_) err_ << "\r\033[K" << std::flush;
  }

 private:
  std::ostream& err_;
  const bool terminal_;
};

/// The input files and defaults of the job to run: the job file's, or those of the file job
/// saved under `savedName`. nullopt with the reason reported when there is no such job.
std::optional<JobFile> jobToRun(CommandContext& context, const std::string& jobPath, const std::string& savedName) {
  if (savedName.empty()) {
    JsonReadResult<JobFile> job = readJobFile(jobPath);
    if (!job.ok()) {
      context.status = reportUsageError(context, job.error);
      return std::nullopt;
    }
    job.value->inputFiles = inputFilesOfJob(*job.value, jobPath);
    return std::move(*job.value);
  }
  DBInterface* store = openStore(context);
  if (!store) return std::nullopt;
  std::optional<JobLookupRecord> found;
  if (store->getJobDictionary(found, savedName) != 0) {
    context.status = reportStoreError(context, *store, "could not look up job \"" + savedName + "\"");
    return std::nullopt;
  }
  if (!found) {
    context.status = reportUsageError(context, "no single saved job is named \"" + savedName +
                                                   "\" (quarlo-cli jobs list --name shows the saved jobs)");
    return std::nullopt;
  }
  std::vector<std::string> kind;
  if (store->getRows(&kind, {"select flags, reserved from jobs where rowid = ?", {found->rowid}}) != 0 ||
      kind.size() != 2) {
    context.status = reportStoreError(context, *store, "could not read job \"" + savedName + "\"");
    return std::nullopt;
  }
  if (isClipboardJob(kind[0], kind[1])) {
    context.status = reportUsageError(context, "\"" + savedName + "\" is a clipboard job; it has no input files to run");
    return std::nullopt;
  }
  return readSavedFileJob(context, *store, found->rowid, kind[0]);
}

int run(CommandContext& context, const std::string& jobPath, const std::string& savedName,
        const std::string& outputFolder, std::size_t threads) {
  if (jobPath.empty() == savedName.empty()) {
    return reportUsageError(context, "give either a JOBFILE or --saved NAME");
  }
  std::error_code error;
  if (!std::filesystem::is_directory(outputFolder, error)) {
    const bool exists = std::filesystem::exists(outputFolder, error);
    return reportUsageError(context, "output folder \"" + outputFolder + (exists ? "\" is not a folder" : "\" does not exist"));
  }
  const std::optional<JobFile> job = jobToRun(context, jobPath, savedName);
  if (!job) return context.status;

  MemoryUserDefaults defaults(job->defaults);
  RunLoopDispatcher owner;
  PrepContext prep;
  // Every entry of this run, kept here: the log file may be shared with another run started
  // meanwhile, or may not be writable at all, and the list in memory does not keep entries
  // past its cap. Filled on the run's thread, read after it is joined.
  std::vector<LogEntry> runLog;
  prep.prepLog.setEntryObserver([&runLog](const LogEntry& entry) { runLog.push_back(entry); });
  prep.inputFilesArray = job->inputFiles;
  prep.request.runThreads = threads;
  prep.dispatcher = &owner;
  prep.request.userDefaults = &defaults;
  TerminalProgress progress(context.err, ::isatty(STDERR_FILENO) == 1);
  prep.observer = &progress;

  std::thread thread =
      startJobRunThread(prep, RunDictionary{.write = true,
                                            .outputURL = std::filesystem::absolute(outputFolder).lexically_normal().string()});
  owner.runUntil([&prep] { return !prep.runningJob.load(); });
  thread.join();
  owner.runPending();

  // As the log file has it: one entry a line, without the notes about the log itself. The
  // lines go out in blocks: standard error writes each piece it is given at once, which for
  // a run of many files would be two writes for every line.
  std::string block;
  for (const LogEntry& entry : runLog) {
    if (entry.level == LogLevel::LogNote || entry.text.empty()) continue;
    block.append(entry.text).push_back('\n');
    if (block.size() >= kLogBlockBytes) {
      context.err << block;
      block.clear();
    }
  }
  context.err << block << std::flush;
  return statusForRunLog(prep.prepLog.atLeastOneError() || prep.prepLog.atLeastOneWarning());
}

}  // namespace

void addRunCommand(CLI::App& app, CommandContext& context) {
  CLI::App* command = app.add_subcommand("run", "Run a job file's pipelines and write the output files");
  auto jobPath = std::make_shared<std::string>();
  auto savedName = std::make_shared<std::string>();
  auto outputFolder = std::make_shared<std::string>();
  auto threads = std::make_shared<std::size_t>(0);
  command->add_option("JOBFILE", *jobPath, "The job file");
  command->add_option("--saved", *savedName, "Run the file job saved under this name instead of a job file");
  command->add_option("--output", *outputFolder, "The output folder (must exist)")->required();
  command->add_option("--threads", *threads,
                      "Threads to keep busy on a big input file (1: all work on one thread; default: by the cores)")
      ->check(CLI::Range(std::size_t{1}, std::size_t{256}));
  command->callback([&context, jobPath, savedName, outputFolder, threads] {
    context.status = run(context, *jobPath, *savedName, *outputFolder, *threads);
  });
}

}  // namespace quarlo::cli
