// The input files of a job file as the run and preview subcommands use them: a relative
// FilePath is taken relative to the job file's own folder, so a job file and its data can be
// moved or checked in together.
#pragma once

#include <string>
#include <vector>

#include "model/JobFile.h"

namespace quarlo::cli {

/// `job`'s input file records with every relative FilePath made absolute against the folder
/// of `jobPath`.
std::vector<InputFileRecord> inputFilesOfJob(const JobFile& job, const std::string& jobPath);

}  // namespace quarlo::cli
