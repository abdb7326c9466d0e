// Files handed over while the application runs: added at once, or after the job run.
#include "editor/HandedOverFiles.h"

#include "editor/JobEditor.h"

namespace quarlo {

HandedOverFiles::HandedOverFiles(PrepContext& context, JobEditor& editor) : context_(context), editor_(editor) {}

void HandedOverFiles::openFiles(const std::vector<std::string>& paths) {
  if (paths.empty()) return;
  if (context_.runningJob.load()) {
    held_.insert(held_.end(), paths.begin(), paths.end());
    return;
  }
  editor_.application(paths);
}

void HandedOverFiles::runEnded() {
  if (held_.empty()) return;
  std::vector<std::string> paths;
  paths.swap(held_);
  editor_.application(paths);
}

}  // namespace quarlo
