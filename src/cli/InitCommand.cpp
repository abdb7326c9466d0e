// quarlo-cli init FILE...: the job file of these files as the Add Input File panel would make
// it: each path once, scanned for its column separator and given the default pipeline of its
// type. Scanning problems are log entries, written to Log/LastLog.txt and to standard error;
// the files are listed all the same.
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "cli/CliMessages.h"
#include "cli/Commands.h"
#include "editor/InputFileScanner.h"
#include "engine/JobLog.h"
#include "model/JobFile.h"

namespace quarlo::cli {

namespace {

int init(CommandContext& context, const std::vector<std::string>& paths) {
  JobLog log;
  JobFile job;
  std::set<std::string> listed;
  for (const std::string& given : paths) {
    // A job file names its files by full path, as the desktop does.
    const std::string path = std::filesystem::absolute(given).lexically_normal().string();
    if (!listed.insert(path).second) continue;
    InputFileRecord record = scannedInputFileRecord(path, log);
    record.operations = defaultPipeline(*record.fileType, *record.fileName, false);
    job.inputFiles.push_back(std::move(record));
  }
  for (const LogEntry& entry : log.entries())
    if (entry.level == LogLevel::Warning || entry.level == LogLevel::Error) printError(context.err, entry.text);
  log.saveLogToFile(LogFileSave::Append);

  const JsonReadResult<std::string> text = jobFileText(job);
  if (!text.ok()) return reportUsageError(context, text.error);
  context.out << *text.value;
  return statusForRunLog(log.atLeastOneError() || log.atLeastOneWarning());
}

}  // namespace

void addInitCommand(CLI::App& app, CommandContext& context) {
  CLI::App* command = app.add_subcommand("init", "Print the job file of input files with their default pipelines");
  auto paths = std::make_shared<std::vector<std::string>>();
  command->add_option("FILE", *paths, "The input files, in job order")->required();
  command->callback([&context, paths] { context.status = init(context, *paths); });
}

}  // namespace quarlo::cli
