// Files the desktop hands to the running application (a second `quarlo FILE...`, or "Open
// With" from the file manager while a window is open). They join the input files list as
// files handed over by the desktop do; while a job runs they wait, because the run reads
// the input file records by position and a new row would shift the ones it has not read
// yet. When the run is over the waiting files are added, in the order they came.
#pragma once

#include <string>
#include <vector>

#include "engine/PrepContext.h"

namespace quarlo {

class JobEditor;

class HandedOverFiles {
 public:
  HandedOverFiles(PrepContext& context, JobEditor& editor);

  /// Adds `paths` to the list now, or holds them while a job runs. No paths, nothing.
  void openFiles(const std::vector<std::string>& paths);
  /// The end of a job run, once its thread is done with the records: adds the held files.
  void runEnded();
  /// The files waiting for the run to end.
  const std::vector<std::string>& heldFiles() const { return held_; }

 private:
  PrepContext& context_;
  JobEditor& editor_;
  std::vector<std::string> held_;
};

}  // namespace quarlo
