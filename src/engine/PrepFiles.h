// prepFiles: runs the pipelines of a job's input files, as a job run (JobRun.h: every input
// file read, its output written into the output folder, framed and counted in the job log;
// on a thread of its own) or as a preview run (PreviewRun.h: the one selected file into the
// context's preview, on the owning thread). Both take each line through the same flow
// (LineFlow.h): read, line operations, column stage, then the sink (the temporary file or
// the preview).
#pragma once

#include <optional>
#include <string>
#include <thread>

#include "engine/PrepContext.h"

namespace quarlo {

/// The argument of prepFiles: what kind of run it is.
struct RunDictionary {
  bool write = false;                    // true: a job run that writes files
  std::optional<std::string> outputURL;  // the output folder's path, for a job run
};

/// Runs the pipelines over the context's input files as `run` says. A job run logs every
/// problem and never stops for one file's failure; it ends by calling updateUIAfterPrep on
/// the owning thread (and waiting for it), then hideProgressIndicator, then clearing
/// runningJob. A preview run puts its result in the context's preview, then calls
/// updatePreviewPanel.
void prepFiles(PrepContext& context, const RunDictionary& run);

/// Starts a job run of `context` on a new thread: sets runningJob, then calls prepFiles with
/// `run` there. The owner keeps serving its dispatcher until runningJob is clear, then joins.
std::thread startJobRunThread(PrepContext& context, RunDictionary run);

}  // namespace quarlo
