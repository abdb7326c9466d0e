// Relative input paths of job files, and the --file option's input file.
#include "cli/JobInputs.h"

#include <filesystem>

#include "cli/CliMessages.h"

namespace quarlo::cli {

std::vector<InputFileRecord> inputFilesOfJob(const JobFile& job, const std::string& jobPath) {
  // Taking the absolute path first matters for a bare name: "job.json" alone has an empty parent
  // path, while its absolute form yields the current directory.
  const std::filesystem::path folder = std::filesystem::absolute(jobPath).parent_path();
  std::vector<InputFileRecord> files = job.inputFiles;
  for (InputFileRecord& file : files) {
    if (file.filePath && !file.filePath->empty() && std::filesystem::path(*file.filePath).is_relative()) {
      // With the job in /work/jobs, "../data/a.csv" becomes /work/data/a.csv. Records with no path
      // or an empty one are left alone; joining an empty path would name the folder itself.
      file.filePath = (folder / *file.filePath).lexically_normal().string();
    }
  }
  return files;
}

std::optional<std::size_t> inputFileIndex(CommandContext& context, const JobFile& job, const std::string& jobPath,
                                          std::int64_t index) {
  const std::size_t count = job.inputFiles.size();
  // With two files, 0 and 1 pass; 2 and -1 are reported, as is any index when the job lists none.
  if (index >= 0 && static_cast<std::uint64_t>(index) < count) return static_cast<std::size_t>(index);
  reportUsageError(context, jobPath + ": no input file " + std::to_string(index) + " (the job has " +
                                std::to_string(count) + ", counted from 0)");
  return std::nullopt;
}

}  // namespace quarlo::cli
