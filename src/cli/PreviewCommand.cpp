// quarlo-cli preview JOBFILE [--file N]: the preview run of one input file, printed as one
// JSON object holding the preview state and the file's recorded columns. Problems the run
// meets (a file that cannot be opened) go to standard error as the job log has them.
#include <memory>
#include <string>

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include "cli/CliMessages.h"
#include "cli/Commands.h"
#include "cli/JobInputs.h"
#include "engine/PrepFiles.h"
#include "model/JobFile.h"
#include "model/MemoryUserDefaults.h"
#include "model/RecordKeys.h"

namespace quarlo::cli {

namespace {

int preview(CommandContext& context, const std::string& jobPath, std::int64_t fileOption) {
  const JsonReadResult<JobFile> job = readJobFile(jobPath);
  if (!job.ok()) return reportUsageError(context, job.error);
  // The index is checked before the run because it later subscripts prep.inputFilesArray
  // unchecked. inputFilesOfJob keeps the number and order of the records, so an index valid for
  // the job is valid there too.
  const std::optional<std::size_t> found = inputFileIndex(context, *job.value, jobPath, fileOption);
  if (!found) return context.status;
  const std::size_t fileIndex = *found;
  // Declared before prep, which holds a pointer to it, so it is destroyed after prep.
  MemoryUserDefaults defaults(job.value->defaults);
  PrepContext prep;
  prep.inputFilesArray = inputFilesOfJob(*job.value, jobPath);
  prep.request.userDefaults = &defaults;
  prep.request.selectedFileIndexes = IndexSet{fileIndex};
  // The dictionary keeps its default values here, whereas the run subcommand sets write and
  // outputURL.
  prepFiles(prep, RunDictionary{});

  // Stays an empty list when the record has no expected columns, so the key is present in the
  // output either way.
  nlohmann::json columns = nlohmann::json::array();
  if (const auto& entries = prep.inputFilesArray[fileIndex].expectedColumnsInLine) {
    for (const ColumnEntry& entry : *entries) columns.push_back(columnEntryToJson(entry));
  }
  const nlohmann::json state = {
      {"previewInputString", prep.preview.previewInputString},
      {"previewInputLineSeparator", prep.preview.previewInputLineSeparator},
      {"previewInputRows", prep.preview.previewInputRows},
      {"previewOutputRows", prep.preview.previewOutputRows},
      {"previewOutputString", prep.preview.previewOutputString},
      {"linesInCurrentFile", prep.preview.linesInCurrentFile},
      {keys::ExpectedColumnsInLine, columns},
  };
  // The replace handler turns bytes that are not valid UTF-8 into U+FFFD; with the default
  // handler, dump would throw on such text.
  context.out << state.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
  // Entries of every level are printed, but only errors and warnings change the status, so a run
  // can write to standard error and still end with 0.
  for (const LogEntry& entry : prep.prepLog.entries()) context.err << entry.text << '\n';
  return statusForRunLog(prep.prepLog.atLeastOneError() || prep.prepLog.atLeastOneWarning());
}

}  // namespace

void addPreviewCommand(CLI::App& app, CommandContext& context) {
  CLI::App* command = app.add_subcommand("preview", "Print the preview of one input file of a job file as JSON");
  // The callback runs during parsing, after this function has returned. Its copies of the shared
  // pointers keep alive the values that the options write into; context is captured by reference
  // and must outlive the parse.
  auto jobPath = std::make_shared<std::string>();
  auto fileIndex = std::make_shared<std::int64_t>(0);
  command->add_option("JOBFILE", *jobPath, "The job file")->required();
  command->add_option("--file", *fileIndex, "The input file to preview, counted from 0 (default 0)");
  command->callback([&context, jobPath, fileIndex] { context.status = preview(context, *jobPath, *fileIndex); });
}

}  // namespace quarlo::cli
