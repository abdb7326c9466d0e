// Relative input paths of job files.
#include "cli/JobInputs.h"

#include <filesystem>

namespace quarlo::cli {

std::vector<InputFileRecord> inputFilesOfJob(const JobFile& job, const std::string& jobPath) {
  const std::filesystem::path folder = std::filesystem::absolute(jobPath).parent_path();
  std::vector<InputFileRecord> files = job.inputFiles;
  for (InputFileRecord& file : files) {
    if (file.filePath && !file.filePath->empty() && std::filesystem::path(*file.filePath).is_relative()) {
      file.filePath = (folder / *file.filePath).lexically_normal().string();
    }
  }
  return files;
}

}  // namespace quarlo::cli
