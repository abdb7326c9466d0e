// The job store as the subcommands reach it: set up once per command, with failures turned
// into messages and exit statuses, and a saved file job read back as a job file, which both
// `jobs show` and `run --saved` use.
#pragma once

#include <optional>
#include <string>

#include "cli/Commands.h"
#include "model/JobFile.h"
#include "store/DBInterface.h"

namespace quarlo::cli {

/// Prints `what` with the store's last error and returns the status of a failed store call.
int reportStoreError(CommandContext& context, DBInterface& store, const std::string& what);

/// The store, set up; nullptr (with the reason reported and context.status set) when it
/// cannot be used.
DBInterface* openStore(CommandContext& context);

/// The input files of file job `id` with their pipelines (jobs saved by an earlier layout
/// carry none), as a job file; nullopt with the reason reported when they cannot be read.
std::optional<JobFile> readSavedFileJob(CommandContext& context, DBInterface& store, const std::string& id,
                                        const std::string& flags);

}  // namespace quarlo::cli
