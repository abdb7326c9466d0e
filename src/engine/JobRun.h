// A job run: every input file of the job read in list order, its lines worked on and written
// to a temporary file in the output folder, which then takes the output file's place; framed
// in the job log by "Job started" and "Job ended", with each file's counters and the run's
// totals, and with progress reports to the owner. It runs on a thread of its own and keeps
// to the context's rules for that (PrepContext.h): the owner's records and observer only
// through OwnerThread, the stop request between files. It logs every problem and never stops
// for one file's failure.
#pragma once

#include <cstddef>
#include <string>

#include "engine/LineFlow.h"
#include "engine/OutputFile.h"
#include "engine/OwnerThread.h"
#include "engine/PrepContext.h"
#include "engine/RunProgress.h"
#include "engine/RunStatistics.h"

namespace quarlo {

class JobRun {
 public:
  /// A run of `context`'s job into `outputFolder`, as the context's request asks.
  JobRun(PrepContext& context, std::string outputFolder);
  JobRun(const JobRun&) = delete;
  JobRun& operator=(const JobRun&) = delete;

  /// Runs the job; ends by calling updateUIAfterPrep on the owning thread (and waiting for
  /// it), then hideProgressIndicator, then clearing runningJob.
  void run();

 private:
  void start();
  void end();
  void processFile(std::size_t index, const InputFileRecord& record);
  void readFile(std::size_t index, const std::string& path, const InputFileRecord& record,
                const FileSettings& settings, RunStatistics& statistics);

  OwnerThread owner_;
  JobLog& log_;
  const StopFlag& stop_;
  const PrepRequest request_;
  std::string outputFolder_;  // empty when there is none or access to it was refused
  std::size_t runThreads_ = 1;   // the threads to keep busy on a big file
  OutputPlacement placement_;    // how output files are put in their places
  RunLineValues lineValues_;
  RunStatistics totals_;
  RunProgress progress_;
};

}  // namespace quarlo
