/*
 * Opens the shared job store for the subcommands and rebuilds a saved file job as a JobFile. A
 * caller first gets the store from openStore, then passes it to readSavedFileJob with the job's id
 * and flags. Failures come back as a null pointer or nullopt, with the reason already printed, and
 * the caller ends with context.status.
 */
#include "cli/SavedJobs.h"

#include <filesystem>

#include "cli/CliMessages.h"

namespace quarlo::cli {

// Only returns the status; the caller has to store it in context.status or return it itself.
int reportStoreError(CommandContext& context, DBInterface& store, const std::string& what) {
  printError(context.err, what + ": " + store.lastErrorMessage());
  return exitstatus::LogHasProblems;
}

DBInterface* openStore(CommandContext& context) {
  DBInterface& store = DBInterface::sharedInstance();
  // SQLite only says it cannot open a folder; the path says what is in the way.
  std::error_code error;
  // The error_code overload does not throw; if the check itself fails, it counts as no folder and
  // setupDatabase goes on to try the path.
  if (const auto& path = store.databaseFilePath(); path && std::filesystem::is_directory(*path, error)) {
    reportUsageError(context, "the job store \"" + *path + "\" is a folder, not a database file");
    return nullptr;
  }
  if (store.setupDatabase() != 0) {
    context.status = reportStoreError(context, store, "Could not setup jobs database");
    return nullptr;
  }
  return &store;
}

std::optional<JobFile> readSavedFileJob(CommandContext& context, DBInterface& store, const std::string& id,
                                        const std::string& flags) {
  std::vector<SavedFileRecord> saved;
  if (store.getInputFileSettings(saved, id) != 0) {
    context.status = reportStoreError(context, store, "could not read the files of job " + id);
    return std::nullopt;
  }
  JobFile job;
  for (const SavedFileRecord& entry : saved) {
    InputFileRecord file;
    file.filePath = entry.filePath;
    file.fileName = entry.fileName;
    // Saving does not write these; 0 is the column's default, not an encoding or a type.
    if (entry.fileEncoding != 0) file.fileEncoding = entry.fileEncoding;
    if (entry.fileType != 0) file.fileType = entry.fileType;
    // The flags are tested first, so a job without stored operations skips the query and its files
    // keep an empty pipeline. One failed read gives up the whole job rather than returning part of
    // it.
    if (jobHoldsOperations(flags) && store.getOperations(file.operations, id, entry.filePath) != 0) {
      context.status = reportStoreError(context, store, "could not read the operations of " + entry.filePath);
      return std::nullopt;
    }
    job.inputFiles.push_back(std::move(file));
  }
  return job;
}

}  // namespace quarlo::cli
