// quarlo-cli run JOBFILE --output DIR: a job run of the job file's input files into DIR with
// the job file's defaults. The run has its own thread, as in the desktop application; this
// thread serves the run's dispatcher meanwhile and draws the progress bar when standard error
// is a terminal. The job log goes to Log/LastLog.txt and, after the run, to standard error.
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <unistd.h>

#include <CLI/CLI.hpp>

#include "cli/CliMessages.h"
#include "cli/Commands.h"
#include "cli/JobInputs.h"
#include "engine/PrepFiles.h"
#include "model/JobFile.h"
#include "model/MemoryUserDefaults.h"
#include "model/RunLoopDispatcher.h"

namespace quarlo::cli {

namespace {

constexpr int kBarWidth = 40;

void drawProgress(std::ostream& err, std::int64_t done, std::int64_t total) {
  const int percent = total > 0 ? static_cast<int>(std::min<std::int64_t>(100, done * 100 / total)) : 100;
  const int filled = percent * kBarWidth / 100;
  err << "\r[" << std::string(static_cast<std::size_t>(filled), '#')
      << std::string(static_cast<std::size_t>(kBarWidth - filled), ' ') << "] " << percent << "%" << std::flush;
}

int run(CommandContext& context, const std::string& jobPath, const std::string& outputFolder) {
  const JsonReadResult<JobFile> job = readJobFile(jobPath);
  if (!job.ok()) return reportUsageError(context, job.error);
  std::error_code error;
  if (!std::filesystem::is_directory(outputFolder, error)) {
    return reportUsageError(context, "output folder \"" + outputFolder + "\" does not exist");
  }

  MemoryUserDefaults defaults(job.value->defaults);
  RunLoopDispatcher owner;
  PrepContext prep;
  prep.inputFilesArray = inputFilesOfJob(*job.value, jobPath);
  prep.dispatcher = &owner;
  prep.userDefaults = &defaults;
  const bool terminal = ::isatty(STDERR_FILENO) == 1;
  if (terminal) {
    prep.showProgress = [&context](std::int64_t done, std::int64_t total) { drawProgress(context.err, done, total); };
    prep.hideProgressIndicator = [&context] { context.err << "\r\033[K" << std::flush; };
  }

  std::thread thread =
      startJobRunThread(prep, RunDictionary{true, std::filesystem::absolute(outputFolder).lexically_normal().string()});
  owner.runUntil([&prep] { return !prep.runningJob.load(); });
  thread.join();
  owner.runPending();

  // The run emptied the log file when it started and appended its log at the end (and at
  // every cap on the way), so the file holds exactly this run's log.
  const std::filesystem::path logFile = prep.prepLog.logFilePath();
  if (std::FILE* file = std::fopen(logFile.c_str(), "rb")) {
    char block[16384];
    for (std::size_t n; (n = std::fread(block, 1, sizeof block, file)) > 0;) context.err.write(block, static_cast<std::streamsize>(n));
    std::fclose(file);
  }
  return statusForRunLog(prep.prepLog.atLeastOneError() || prep.prepLog.atLeastOneWarning());
}

}  // namespace

void addRunCommand(CLI::App& app, CommandContext& context) {
  CLI::App* command = app.add_subcommand("run", "Run a job file's pipelines and write the output files");
  auto jobPath = std::make_shared<std::string>();
  auto outputFolder = std::make_shared<std::string>();
  command->add_option("JOBFILE", *jobPath, "The job file")->required();
  command->add_option("--output", *outputFolder, "The output folder (must exist)")->required();
  command->callback([&context, jobPath, outputFolder] { context.status = run(context, *jobPath, *outputFolder); });
}

}  // namespace quarlo::cli
