// The front door of every run: the kind of run is chosen here, and only here.
#include "engine/PrepFiles.h"

#include "engine/JobRun.h"
#include "engine/OwnerThread.h"
#include "engine/PreviewRun.h"

namespace quarlo {

void prepFiles(PrepContext& context, const RunDictionary& run) {
  if (run.write) {
    JobRun(context, run.outputURL.value_or(std::string())).run();
    return;
  }
  context.preview = PreviewRun(context).run();
  OwnerThread(context).updatePreviewPanel();
}

std::thread startJobRunThread(PrepContext& context, RunDictionary run) {
  context.runningJob.store(true);
  return std::thread([&context, run = std::move(run)] { prepFiles(context, run); });
}

}  // namespace quarlo
