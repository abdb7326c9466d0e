// prepFiles: runs the pipelines of a job's input files. With the write flag it is a job run
// (every input file read, its output written to a temporary file and moved into the output
// folder, framed and counted in the job log), called on a thread of its own; without it, a
// preview run of the one selected file into the context's preview state, on the owning
// thread. The per-line flow is the same in both: read, line operations, column stage, then
// the sink (the temporary file or the preview state).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <thread>

#include "engine/PrepContext.h"

namespace quarlo {

/// Input files from this size on are worked on by several threads in a job run (see
/// PrepContext::runThreads); for smaller ones starting the workers would cost more than they
/// save.
inline constexpr std::int64_t kBatchedFileBytes = 4 << 20;

/// The argument of prepFiles.
struct RunDictionary {
  bool write = false;                    // true: a job run that writes files
  std::optional<std::string> outputURL;  // the output folder's path, for a job run
};

/// Runs the pipelines over the context's input files as `run` says. A job run logs every
/// problem and never stops for one file's failure; it ends by calling updateUIAfterPrep on
/// the owning thread (and waiting for it), then hideProgressIndicator, then clearing
/// runningJob. A preview run ends by calling updatePreviewPanel.
void prepFiles(PrepContext& context, const RunDictionary& run);

/// Starts a job run of `context` on a new thread: sets runningJob, then calls prepFiles with
/// `run` there. The owner keeps serving its dispatcher until runningJob is clear, then joins.
std::thread startJobRunThread(PrepContext& context, RunDictionary run);

}  // namespace quarlo
