// quarlo-cli describe JOBFILE [--file N]: the operations list of one input file as the main
// window shows it, one line per operation: title, a tab, the icon name, a tab, the
// description. Descriptions that depend on the initial operation get the pipeline's first record.
#include <string>

#include <CLI/CLI.hpp>

#include "cli/CliMessages.h"
#include "cli/Commands.h"
#include "cli/JobInputs.h"
#include "editor/OperationDescription.h"
#include "model/JobFile.h"

namespace quarlo::cli {

namespace {

int describe(CommandContext& context, const std::string& jobPath, std::int64_t fileOption) {
  const JsonReadResult<JobFile> job = readJobFile(jobPath);
  if (!job.ok()) return reportUsageError(context, job.error);
  const std::optional<std::size_t> fileIndex = inputFileIndex(context, *job.value, jobPath, fileOption);
  if (!fileIndex) return context.status;
  const std::vector<OperationRecord>& pipeline = job.value->inputFiles[*fileIndex].operations;
  const OperationRecord* first = pipeline.empty() ? nullptr : &pipeline.front();
  const OperationRecord* last = pipeline.empty() ? nullptr : &pipeline.back();
  for (const OperationRecord& operation : pipeline) {
    const OperationDescription d = descriptionForOperation(operation, first, last);
    context.out << d.title << '\t' << d.iconName << '\t' << d.description << '\n';
  }
  return exitstatus::Success;
}

}  // namespace

void addDescribeCommand(CLI::App& app, CommandContext& context) {
  CLI::App* command = app.add_subcommand("describe", "Print the operations of one input file of a job file");
  auto jobPath = std::make_shared<std::string>();
  auto fileIndex = std::make_shared<std::int64_t>(0);
  command->add_option("JOBFILE", *jobPath, "The job file")->required();
  command->add_option("--file", *fileIndex, "The input file to describe, counted from 0 (default 0)");
  command->callback([&context, jobPath, fileIndex] { context.status = describe(context, *jobPath, *fileIndex); });
}

}  // namespace quarlo::cli
