// A job run: every input file of the job read in list order, its lines worked on and written
// to a temporary file in the output folder, which then takes the output file's place; framed
// in the job log by "Job started" and "Job ended", with each file's counters and the run's
// totals, and with progress reports to the owner. It runs on a thread of its own and keeps
// to the context's rules for that (PrepContext.h): the owner's records and observer only
// through OwnerThread, the stop request between files. It logs every problem and never stops
// for one file's failure. Each file's end (its output made durable and moved into its place,
// its counters) runs on a thread of FileEnds while the next files are read, in file order and
// with the log as if the files had been run one after the other.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/FileEnds.h"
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
  // A file's output once it was read whole: to be put in its place when the file ends.
  struct PendingOutput {
    std::unique_ptr<TemporaryOutputFile> temporary;
    std::string path;  // of the output file
    std::int64_t mode = 0;  // the write mode
  };

  // Reads the file and hands its end to ends_.
  void processFile(std::size_t index, const InputFileRecord& record);
  // Reads the file into a temporary file, logging to the file's `log`; returns what is to be
  // placed, if anything.
  std::shared_ptr<PendingOutput> readFile(std::size_t index, const std::string& path, const InputFileRecord& record,
                                          const FileSettings& settings, RunStatistics& statistics, JobLog& log);

  OwnerThread owner_;
  JobLog& log_;
  const StopFlag& stop_;
  const PrepRequest request_;
  std::string outputFolder_;  // empty when there is none or access to it was refused
  std::size_t runThreads_ = 1;   // the threads to keep busy on a big file
  OutputPlacement placement_;    // how output files are put in their places
  RunLineValues lineValues_;
  RunStatistics totals_;  // added to as each file ends
  RunProgress progress_;
  FileEnds ends_;  // last: its threads end before what they use goes
};

}  // namespace quarlo
