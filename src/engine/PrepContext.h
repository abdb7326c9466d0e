// The state a run of prepFiles reads and writes, under the names the rest of the system uses
// for it. The desktop controller owns one PrepContext for the life of the application (the
// command-line runner and the tests make their own); prepFiles only borrows it.
//
// Threads: a preview run runs on the owning thread and may touch everything. A job run runs
// on its own thread and keeps to these rules, so that nothing races with the owner:
//   - stopJob and runningJob are atomic;
//   - the job log guards itself;
//   - inputFilesArray and outputFileURLsArray are read and written only through the
//     dispatcher, on the owning thread (a copy of a file's record is taken when its turn
//     comes; only ExpectedColumnsInLine is written back into the live record);
//   - the preview fields and linesInCurrentFile are not touched;
//   - the hooks run on the owning thread, through the dispatcher.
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

/// The preview rows: one list of field texts per line.
using PreviewRows = std::vector<std::vector<std::string>>;

struct PrepContext {
  std::vector<InputFileRecord> inputFilesArray;  // the job's input files, in list order
  IndexSet selectedFileIndexes;                  // the selection when the run was started
  std::atomic<bool> stopJob{false};              // set by the owner to stop a job run between files
  std::atomic<bool> runningJob{false};           // true while a job run is under way
  std::vector<std::string> outputFileURLsArray;  // output file paths of the last job run, in order
  JobLog prepLog;                                // the job log with its three "at least one" flags

  // Preview state, filled by preview runs only.
  std::int64_t linesInCurrentFile = 0;
  std::string previewInputString;
  std::string previewOutputString;
  PreviewRows previewInputRows;
  PreviewRows previewOutputRows;
  std::string previewInputLineSeparator;

  /// Threads a job run may keep busy on one big file: 1 does everything on the run thread;
  /// with more, the run thread reads, one thread writes and the rest (at least one) apply the
  /// operations; 0 lets the run choose by the number of cores.
  std::size_t runThreads = 0;

  // Collaborators, set by the owner before any run.
  MainThreadDispatcher* dispatcher = nullptr;    // hands work to the owning thread
  const UserDefaults* userDefaults = nullptr;    // none: every default reads as unset

  // What the run asks the owning thread to do; an empty hook does nothing.
  std::function<void()> updateUIAfterPrep;       // after a job run, waited for
  std::function<void()> hideProgressIndicator;   // after a job run, not waited for
  std::function<void()> updatePreviewPanel;      // after a preview run
  /// Progress of a job run: bytes read so far of the total size of its input files. Posted
  /// about every megabyte, at most one request queued at a time.
  std::function<void(std::int64_t bytesRead, std::int64_t bytesTotal)> showProgress;
  /// The clock of the "Job started" and "Job ended" entries.
  std::function<std::chrono::system_clock::time_point()> now = [] { return std::chrono::system_clock::now(); };

  explicit PrepContext(std::function<std::filesystem::path()> documentsFolder = {})
      : prepLog(std::move(documentsFolder)) {}
  PrepContext(const PrepContext&) = delete;
  PrepContext& operator=(const PrepContext&) = delete;
};

}  // namespace quarlo
