// Calls of a run on the owning thread.
#include "engine/OwnerThread.h"

#include <sys/stat.h>

#include <utility>

#include "model/MainThreadDispatcher.h"

namespace quarlo {

// Without a dispatcher nothing is ever kept in deferred_, so running the work at once skips no
// earlier work.
void OwnerThread::onOwner(const std::function<void()>& work) {
  if (!context_.dispatcher) {
    work();
    return;
  }
  if (deferred_.empty()) {
    context_.dispatcher->postAndWait(work);
    return;
  }
  // Kept work goes first, so a waited call sees its results. takeDeferred() empties the list here
  // on the calling thread, before the post, so the owning thread never touches deferred_. Holding
  // `work` by reference is sound only because postAndWait returns after it has run.
  context_.dispatcher->postAndWait([earlier = takeDeferred(), &work] {
    earlier();
    work();
  });
}

// The exchange leaves deferred_ empty and moves the work into the returned function, so no piece
// is run by two calls.
std::function<void()> OwnerThread::takeDeferred() {
  return [work = std::exchange(deferred_, {})] {
    for (const std::function<void()>& each : work) each();
  };
}

void OwnerThread::withNextWaitedCall(std::function<void()> work) {
  if (context_.dispatcher) {
    deferred_.push_back(std::move(work));
  } else {
    work();
  }
}

void OwnerThread::laterOnOwner(std::function<void()> work) {
  if (context_.dispatcher) {
    context_.dispatcher->post(std::move(work));
  } else {
    work();
  }
}

void OwnerThread::onOwner(OwnerCall call, std::function<void()> work) {
  switch (call) {
    case OwnerCall::Waited: onOwner(work); break;
    case OwnerCall::Queued: laterOnOwner(std::move(work)); break;
    case OwnerCall::Deferred: withNextWaitedCall(std::move(work)); break;
  }
}

std::optional<InputFileRecord> OwnerThread::recordAt(std::size_t index) {
  std::optional<InputFileRecord> record;
  onOwner([&] {
    if (index < context_.inputFilesArray.size()) record = context_.inputFilesArray[index];
  });
  return record;
}

void OwnerThread::recordExpectedColumns(std::size_t index, const std::string& path,
                                        std::vector<ColumnEntry> entries, OwnerCall call) {
  // A queued or deferred call runs after this method has returned, so the work owns its path and
  // entries and holds the context rather than this object.
  onOwner(call, [context = &context_, index, path, entries = std::move(entries)]() mutable {
    // The owner may have changed the list since the run copied the record. An index now past the
    // end, or a record of another path, drops the entries.
    if (index >= context->inputFilesArray.size()) return;
    InputFileRecord& live = context->inputFilesArray[index];
    if (live.filePath.value_or(std::string()) != path) return;
    live.expectedColumnsInLine = std::move(entries);
  });
}

std::int64_t OwnerThread::startJob() {
  std::int64_t bytesTotal = 0;
  onOwner([&] {
    context_.outputFileURLsArray.clear();
    for (const InputFileRecord& record : context_.inputFilesArray) {
      struct stat info {};
      // A record without a path, or whose file stat cannot find, adds nothing: files of 300 and
      // 200 bytes and a missing one give 500.
      if (record.filePath && ::stat(record.filePath->c_str(), &info) == 0) bytesTotal += info.st_size;
    }
  });
  return bytesTotal;
}

void OwnerThread::addOutputFileURL(const std::string& path) {
  laterOnOwner([context = &context_, path] { context->outputFileURLsArray.push_back(path); });
}

void OwnerThread::updateUIAfterPrep() {
  onOwner([this] {
    if (context_.observer) context_.observer->updateUIAfterPrep();
  });
}

void OwnerThread::endJobRun() {
  PrepContext* context = &context_;
  // No waited call need follow the end of a run, so the work still kept is taken along here.
  // runningJob is cleared last, once that work and the observer's call are done.
  auto finish = [context, earlier = takeDeferred()] {
    earlier();
    if (context->observer) context->observer->hideProgressIndicator();
    context->runningJob.store(false);
  };
  if (context_.dispatcher) {
    context_.dispatcher->post(finish);
  } else {
    finish();
  }
}

void OwnerThread::updatePreviewPanel() {
  onOwner([this] {
    if (context_.observer) context_.observer->updatePreviewPanel();
  });
}

RunProgress::Post OwnerThread::progressReports(OwnerCall call) {
  if (!context_.observer || !context_.dispatcher) return {};
  // The returned function holds this object, which must outlive it. The observer was checked
  // above, so the work calls it without asking again.
  return [this, call](std::int64_t done, std::int64_t total, std::function<void()> arrived) {
    onOwner(call, [context = &context_, done, total, arrived = std::move(arrived)] {
      arrived();
      context->observer->showProgress(done, total);
    });
  };
}

}  // namespace quarlo
