// What a run of prepFiles works with, under the names the rest of the system uses for it,
// split by who may touch what while a job run is under way on a thread of its own:
//   - PrepRequest: what a run is asked; a job run copies it when it starts.
//   - PrepObserver: what a run reports; implemented by the desktop controller, the
//     command-line runner and the tests. A run makes these calls only through OwnerThread
//     (OwnerThread.h), which makes them on the owning thread.
//   - PreviewResult: what a preview run returns, by value.
//   - StopFlag: the owner's request to stop a job run between files.
// PrepContext holds them with what the owner keeps for the life of the application: the input
// file records, the output files of the last job run, the job log and the flags. The desktop
// controller owns one (the command-line runner and the tests make their own); prepFiles only
// borrows it. A job run reaches the records and the observer only through OwnerThread; the
// job log guards itself, and the flags are atomic.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/JobLog.h"
#include "model/IndexSet.h"
#include "model/InputFileRecord.h"

namespace quarlo {

class MainThreadDispatcher;
class UserDefaults;

/// The owner's request to stop a run: set on the owning thread, read by the run between
/// files and by the matches of its regular expressions, which end at once (a preview has a
/// context of its own, so a job's flag never stops it).
class StopFlag {
 public:
  void request() { requested_.store(true); }
  void clear() { requested_.store(false); }
  bool requested() const { return requested_.load(); }
  /// The flag itself, for a MatchStopScope (model/MatchStop.h).
  const std::atomic<bool>* flag() const { return &requested_; }

 private:
  std::atomic<bool> requested_{false};
};

/// Input files from this size on are worked on by several threads in a job run (see
/// PrepRequest::runThreads); for smaller ones starting the workers would cost more than they
/// save.
inline constexpr std::int64_t kBatchedFileBytes = 4 << 20;

/// What a run is asked.
struct PrepRequest {
  IndexSet selectedFileIndexes;  // the selection when the run was started: a preview's file
  /// Threads a job run may keep busy on one big file: 1 does everything on the run thread;
  /// with more, the run thread reads, one thread writes and the rest (at least one) apply the
  /// operations; 0 lets the run choose by the number of cores.
  std::size_t runThreads = 0;
  /// The size from which a file is worked on by those threads; lowered, a small file is
  /// worked on in batches too.
  std::int64_t batchedFileBytes = kBatchedFileBytes;
  const UserDefaults* userDefaults = nullptr;  // none: every default reads as unset
  /// The clock of the "Job started" and "Job ended" entries.
  std::function<std::chrono::system_clock::time_point()> now = [] { return std::chrono::system_clock::now(); };
};

/// What a run reports, always on the owning thread. Each call does nothing unless overridden.
class PrepObserver {
 public:
  virtual ~PrepObserver() = default;
  /// After a job run; the run waits for it.
  virtual void updateUIAfterPrep() {}
  /// After a job run, not waited for; runningJob is cleared right after it.
  virtual void hideProgressIndicator() {}
  /// After a preview run, whose result is in the context.
  virtual void updatePreviewPanel() {}
  /// Progress of a job run: bytes read so far of the total size of its input files. About
  /// every megabyte, with at most one report queued at a time.
  virtual void showProgress(std::int64_t bytesRead, std::int64_t bytesTotal) {
    (void)bytesRead;
    (void)bytesTotal;
  }
};

/// The preview rows: one list of field texts per line.
using PreviewRows = std::vector<std::vector<std::string>>;

/// What a preview run returns: the first lines of the selected file as read and as output.
struct PreviewResult {
  std::int64_t linesInCurrentFile = 0;
  std::string previewInputString;  // the file's first piece, as decoded
  std::string previewOutputString;
  PreviewRows previewInputRows;
  PreviewRows previewOutputRows;
  std::string previewInputLineSeparator;  // the line separator the file is read with
};

struct PrepContext {
  std::vector<InputFileRecord> inputFilesArray;  // the job's input files, in list order
  std::vector<std::string> outputFileURLsArray;  // output file paths of the last job run, in order
  JobLog prepLog;                                // the job log with its three "at least one" flags
  StopFlag stopJob;                              // set by the owner to stop a job run between files
  std::atomic<bool> runningJob{false};           // true while a job run is under way
  PrepRequest request;                           // what the next run is asked
  PreviewResult preview;                         // what the last preview run returned

  // Collaborators, set by the owner before any run.
  MainThreadDispatcher* dispatcher = nullptr;  // hands work to the owning thread
  PrepObserver* observer = nullptr;            // none: nothing is reported

  explicit PrepContext(std::function<std::filesystem::path()> documentsFolder = {})
      : prepLog(std::move(documentsFolder)) {}
  PrepContext(const PrepContext&) = delete;
  PrepContext& operator=(const PrepContext&) = delete;
};

}  // namespace quarlo
