// quarlo-cli jobs: the saved jobs of quarlo.db in the data folder, as the Save Job sheet and
// the Previous Jobs window reach them. Every subcommand first sets the store up (creating
// its tables in a new file, as the application does at launch).
//   jobs save NAME JOBFILE        saves the job file's input files and pipelines as a file job
//   jobs save-grid NAME OPSFILE   saves a list of grid operations as a clipboard job
//   (both print the saved job's id, so that a script can go on with it)
//   jobs list [--name T | --since DATE]   one job a line: rowid, date, name, flags, reserved
//   jobs show ID                  a file job as a job file; a clipboard job as its operations
//   jobs rename ID NAME, jobs delete ID...
// Ids must name saved jobs; one that does not is bad usage and nothing is changed. A store
// failure prints the store's message and ends with status 1.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include "cli/CliMessages.h"
#include "cli/Commands.h"
#include "cli/JobInputs.h"
#include "cli/SavedJobs.h"
#include "model/JobFile.h"
#include "store/DBInterface.h"

namespace quarlo::cli {

namespace {

constexpr int kSearchByName = 1;
constexpr int kSearchByDate = 2;

/// The job settings of the job with this id when it is saved; reports bad usage otherwise.
std::optional<JobSettingsRecord> savedJob(CommandContext& context, DBInterface& store, const std::string& id) {
  std::optional<JobSettingsRecord> settings;
  const bool decimal = !id.empty() && id.find_first_not_of("0123456789") == std::string::npos;
  if (decimal && store.getJobSettings(settings, id) != 0) {
    context.status = reportStoreError(context, store, "could not read job " + id);
    return std::nullopt;
  }
  if (!settings) reportUsageError(context, "no saved job has the id \"" + id + "\"");
  return settings;
}

int saveJob(CommandContext& context, const std::string& name, const std::optional<std::string>& jobPath,
            const std::optional<std::string>& opsPath) {
  std::vector<InputFileRecord> files;
  std::vector<OperationRecord> operations;
  if (jobPath) {
    const JsonReadResult<JobFile> job = readJobFile(*jobPath);
    if (!job.ok()) return reportUsageError(context, job.error);
    files = inputFilesOfJob(*job.value, *jobPath);
  } else {
    JsonReadResult<std::vector<OperationRecord>> read = readOperationsFile(*opsPath);
    if (!read.ok()) return reportUsageError(context, read.error);
    operations = std::move(*read.value);
  }
  DBInterface* store = openStore(context);
  if (!store) return context.status;
  if (store->saveJobNamed(name, jobPath ? &files : nullptr, jobPath ? nullptr : &operations) != 0)
    return reportStoreError(context, *store, "Could not save the job.");
  std::optional<JobLookupRecord> saved;
  store->getJobDictionary(saved, name);
  if (saved) context.out << saved->rowid << '\n';
  return exitstatus::Success;
}

/// A date as --since takes it: four digits, a dash, two, a dash, two, as 2018-05-30; the
/// search compares texts, so any other form would list the wrong jobs without a word.
bool isSearchDate(const std::string& text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
    if (text[i] < '0' || text[i] > '9') return false;
  const int month = std::stoi(text.substr(5, 2));
  const int day = std::stoi(text.substr(8, 2));
  return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

int listJobs(CommandContext& context, const std::string& name, const std::string& since) {
  if (!since.empty() && !isSearchDate(since))
    return reportUsageError(context, "--since: the date \"" + since + "\" is not \"yyyy-MM-dd\" (as 2018-05-30)");
  DBInterface* store = openStore(context);
  if (!store) return context.status;
  std::vector<std::string> rows;
  const bool byDate = !since.empty();
  if (store->getPreviousJobs(rows, byDate ? kSearchByDate : kSearchByName, byDate ? since : name) != 0)
    return reportStoreError(context, *store, "Error getting previous jobs from database");
  for (std::size_t at = 0; at + kPreviousJobStride <= rows.size(); at += kPreviousJobStride)
    context.out << rows[at] << '\t' << rows[at + 1] << '\t' << rows[at + 2] << '\t' << rows[at + 3] << '\t'
                << rows[at + 4] << '\n';
  return exitstatus::Success;
}

/// A clipboard job prints as the operations file it could be saved from again; a file job as
/// a job file, with its operation records when it holds any (jobs of an earlier layout do not).
int showJob(CommandContext& context, const std::string& id) {
  DBInterface* store = openStore(context);
  if (!store) return context.status;
  if (!savedJob(context, *store, id)) return context.status;
  std::vector<std::string> kind;
  if (store->getRows(&kind, {"select flags, reserved from jobs where rowid = ?", {id}}) != 0 || kind.size() != 2)
    return reportStoreError(context, *store, "could not read job " + id);

  if (isClipboardJob(kind[0], kind[1])) {
    std::vector<OperationRecord> operations;
    if (store->getOperations(operations, id, std::nullopt) != 0)
      return reportStoreError(context, *store, "could not read the operations of job " + id);
    nlohmann::json list = nlohmann::json::array();
    for (const OperationRecord& record : operations) list.push_back(operationRecordToJson(record));
    context.out << list.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    return exitstatus::Success;
  }

  const std::optional<JobFile> job = readSavedFileJob(context, *store, id, kind[0]);
  if (!job) return context.status;
  const JsonReadResult<std::string> text = jobFileText(*job);
  if (!text.ok()) return reportStoreError(context, *store, text.error);
  context.out << *text.value;
  return exitstatus::Success;
}

int renameJob(CommandContext& context, const std::string& id, const std::string& name) {
  DBInterface* store = openStore(context);
  if (!store) return context.status;
  if (!savedJob(context, *store, id)) return context.status;
  if (store->updatePreviousJobs(id, name, false) != 0) return reportStoreError(context, *store, "Error");
  return exitstatus::Success;
}

int deleteJobs(CommandContext& context, const std::vector<std::string>& ids) {
  DBInterface* store = openStore(context);
  if (!store) return context.status;
  for (const std::string& id : ids)
    if (!savedJob(context, *store, id)) return context.status;
  if (store->deleteJobSettings(ids, false) != 0)
    return reportStoreError(context, *store, "Could not delete the selected jobs");
  return exitstatus::Success;
}

}  // namespace

void addJobsCommand(CLI::App& app, CommandContext& context) {
  CLI::App* jobs = app.add_subcommand("jobs", "Save, list, show, rename and delete the saved jobs");
  jobs->require_subcommand(1);

  struct Arguments {
    std::string name, path, id, search, since;
    std::vector<std::string> ids;
  };
  auto args = std::make_shared<Arguments>();

  CLI::App* save = jobs->add_subcommand("save", "Save a job file's input files and pipelines as a file job");
  save->add_option("NAME", args->name, "The job's name; a job of that name is overwritten")->required();
  save->add_option("JOBFILE", args->path, "The job file")->required();
  save->callback([&context, args] { context.status = saveJob(context, args->name, args->path, std::nullopt); });

  CLI::App* saveGrid = jobs->add_subcommand("save-grid", "Save a list of grid operations as a clipboard job");
  saveGrid->add_option("NAME", args->name, "The job's name; a job of that name is overwritten")->required();
  saveGrid->add_option("OPSFILE", args->path, "A JSON list of grid operation records")->required();
  saveGrid->callback(
      [&context, args] { context.status = saveJob(context, args->name, std::nullopt, args->path); });

  CLI::App* list = jobs->add_subcommand("list", "List the newest 200 saved jobs, or those found");
  CLI::Option* byName = list->add_option("--name", args->search, "Jobs whose name contains TEXT (% and _ match any)");
  list->add_option("--since", args->since, "Jobs saved on or after DATE (as 2018-05-30)")->excludes(byName);
  list->callback([&context, args] { context.status = listJobs(context, args->search, args->since); });

  CLI::App* show = jobs->add_subcommand("show", "Print a saved job as a job file (a clipboard job as its operations)");
  show->add_option("ID", args->id, "The job's id, as jobs list prints it")->required();
  show->callback([&context, args] { context.status = showJob(context, args->id); });

  CLI::App* rename = jobs->add_subcommand("rename", "Rename a saved job");
  rename->add_option("ID", args->id, "The job's id")->required();
  rename->add_option("NAME", args->name, "The new name")->required();
  rename->callback([&context, args] { context.status = renameJob(context, args->id, args->name); });

  CLI::App* remove = jobs->add_subcommand("delete", "Delete saved jobs");
  remove->add_option("ID", args->ids, "The jobs' ids")->required();
  remove->callback([&context, args] { context.status = deleteJobs(context, args->ids); });
}

}  // namespace quarlo::cli
