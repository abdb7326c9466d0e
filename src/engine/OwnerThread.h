// The owning thread as a run sees it: the only way a run reaches the owner's input file
// records, its list of output files and its observer. Every call runs on the owning thread
// through the context's dispatcher, waited for unless it says otherwise; work queued without
// waiting still runs in the order it was asked for, before any later call's work. Work that
// can wait a moment (what a job run hands over as a file ends) is kept here and goes with the
// next waited call, in the same round trip: a run of many small files then wakes the owner
// once a file rather than once a result. Without a dispatcher (a preview on the owning
// thread, a test) it runs at once. So a job run on its own thread never touches the owner's
// state itself, and the observer is never called on the wrong thread.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/PrepContext.h"
#include "engine/RunProgress.h"

namespace quarlo {

/// Whether a call waits until its work has run on the owning thread.
enum class OwnerCall {
  Waited,
  Queued,   // posted at once, not waited for
  Deferred  // kept until the next waited call, which runs it first; made on the run's thread
};

class OwnerThread {
 public:
  explicit OwnerThread(PrepContext& context) : context_(context) {}

  /// A copy of the input file record at `index` as it is now, or nullopt past the list's end.
  std::optional<InputFileRecord> recordAt(std::size_t index);
  /// Writes only ExpectedColumnsInLine into the live record at `index`, so that a change the
  /// user made to the record meanwhile is kept; the record must still be of `path`. A job
  /// run need not wait for it (it reads nothing back, and the next record's copy is taken
  /// after it); a preview, which reads the record once it ends, must.
  void recordExpectedColumns(std::size_t index, const std::string& path, std::vector<ColumnEntry> entries,
                             OwnerCall call);
  /// Empties the list of output files of the last job run; returns the total size of the
  /// input files, for the progress.
  std::int64_t startJob();
  /// Adds a file that a job run placed in the output folder; from any thread of the run. Not
  /// waited for: the list is complete when updateUIAfterPrep runs.
  void addOutputFileURL(const std::string& path);

  void updateUIAfterPrep();
  /// Posts hideProgressIndicator, then clears runningJob there, so an owner that serves its
  /// dispatcher until runningJob is clear sees the change as posted work. Not waited for.
  void endJobRun();
  void updatePreviewPanel();
  /// Where a job run's progress reports go, made as `call` says (Queued or Deferred); none
  /// without a dispatcher or an observer.
  RunProgress::Post progressReports(OwnerCall call);

 private:
  // Runs `work` on the owning thread and waits for it.
  void onOwner(const std::function<void()>& work);
  // Queues `work` for the owning thread and returns at once; `work` owns what it uses.
  void laterOnOwner(std::function<void()> work);
  // Keeps `work` for the next waited call.
  void withNextWaitedCall(std::function<void()> work);
  // The work kept so far, as one piece of work; none is kept after.
  std::function<void()> takeDeferred();
  // One of the three, as `call` says.
  void onOwner(OwnerCall call, std::function<void()> work);

  PrepContext& context_;
  std::vector<std::function<void()>> deferred_;  // for the next waited call, in order
};

}  // namespace quarlo
