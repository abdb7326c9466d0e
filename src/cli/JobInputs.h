// The input files of a job file as the run, preview and describe subcommands use them: a relative
// FilePath is taken relative to the job file's own folder, so a job file and its data can be
// moved or checked in together.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cli/Commands.h"
#include "model/JobFile.h"

namespace quarlo::cli {

/// `job`'s input file records with every relative FilePath made absolute against the folder
/// of `jobPath`.
std::vector<InputFileRecord> inputFilesOfJob(const JobFile& job, const std::string& jobPath);

/// `index` as the position of one of the job's input files (the --file option, read signed
/// so that -1 is named as given); nullopt, reported as bad usage, when the job has no such file.
std::optional<std::size_t> inputFileIndex(CommandContext& context, const JobFile& job, const std::string& jobPath,
                                          std::int64_t index);

}  // namespace quarlo::cli
