#include "engine/LineBatches.h"

#include <algorithm>

#include "engine/ValueReformatter.h"
#include "model/LineChunks.h"
#include "model/MatchStop.h"

namespace quarlo {

// The line's text must be in `text` before the call: appending "ab" and then "cde" gives ends 2
// and 5, so line(1) is "cde".
void LineBatch::endLine(const ReadCounters& counters) {
  lineEnds.push_back(text.size());
  reads.push_back(counters);
}

// firstLineNumber keeps its old value, so a reused batch needs it set again.
void LineBatch::clear() {
  rawLength = 0;
  linesInRaw = false;
  lineCharacters.clear();
  rawEndsFile = false;
  rawReadFailure = 0;
  endCounters = {};
  text.clear();
  lineEnds.clear();
  reads.clear();
  outcomes.clear();
  output.clear();
  warnings.clear();
  failure.clear();
}

// A mostPending of 0 becomes 1, as submit() could otherwise never find room. The pipeline,
// settings and dates are held by reference and must outlive the workers.
LineBatchWorkers::LineBatchWorkers(std::size_t threads, const std::vector<OperationRecord>& pipeline,
                                   const FileSettings& settings, LineReadSettings reading, bool encode,
                                   std::string encodeErrorReplacement, SharedDateValues& dates,
                                   std::size_t mostPending)
    : pipeline_(pipeline),
      settings_(settings),
      reading_(std::move(reading)),
      encode_(encode),
      encodeErrorReplacement_(std::move(encodeErrorReplacement)),
      dates_(dates),
      mostPending_(std::max<std::size_t>(1, mostPending)),
      matchStop_(currentMatchStop()) {
  threads_.reserve(threads);
  for (std::size_t i = 0; i < threads; ++i) threads_.emplace_back([this] { work(); });
}

LineBatchWorkers::~LineBatchWorkers() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
    // Workers test stopping_ before taking a slot, so each finishes at most the batch it holds.
    todo_.clear();
  }
  queued_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

std::unique_ptr<LineBatch> LineBatchWorkers::emptyBatch() {
  {
    const std::lock_guard lock(mutex_);
    if (!spare_.empty()) {
      std::unique_ptr<LineBatch> batch = std::move(spare_.back());
      spare_.pop_back();
      return batch;
    }
  }
  return std::make_unique<LineBatch>();
}

bool LineBatchWorkers::submit(std::unique_ptr<LineBatch> batch) {
  auto slot = std::make_shared<Slot>();
  slot->batch = std::move(batch);
  {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return abandoned_ || order_.size() < mostPending_; });
    if (abandoned_) return false;
    order_.push_back(slot);
    todo_.push_back(std::move(slot));
  }
  queued_.notify_one();
  changed_.notify_all();
  return true;
}

void LineBatchWorkers::endSubmitting() {
  {
    const std::lock_guard lock(mutex_);
    submittingEnded_ = true;
  }
  changed_.notify_all();
}

std::unique_ptr<LineBatch> LineBatchWorkers::takeOldest() {
  std::unique_lock lock(mutex_);
  // Batches finished early wait their turn: if the second is done before the first, nothing is
  // taken until the first is done too.
  changed_.wait(lock, [&] { return (!order_.empty() && order_.front()->done) || (order_.empty() && submittingEnded_); });
  if (order_.empty()) return nullptr;
  std::unique_ptr<LineBatch> batch = std::move(order_.front()->batch);
  order_.pop_front();
  lock.unlock();
  changed_.notify_all();  // room for the submitting side
  return batch;
}

void LineBatchWorkers::recycle(std::unique_ptr<LineBatch> batch) {
  // Emptied before locking, so that the clearing does not hold up the other threads.
  batch->clear();
  const std::lock_guard lock(mutex_);
  spare_.push_back(std::move(batch));
}

void LineBatchWorkers::abandon() {
  {
    const std::lock_guard lock(mutex_);
    abandoned_ = true;
  }
  changed_.notify_all();
}

void LineBatchWorkers::readRaw(LineBatch& batch) const {
  // A fresh reader: the bytes start where the file's one reader would be fresh too.
  LineReader reader(reading_, batch.raw(), batch.rawReadFailure);
  batch.text.reserve(batch.rawLength + LineReader::kMaxLinePieceUnits * 3);
  // A read that fails is at the end of the bytes: the read after them failed, which the
  // batch tells already.
  const ReadEnd end = readEachLine(reader, &batch.text,
                                   [&batch](std::string_view, const ReadCounters& read, std::int32_t) {
                                     batch.endLine(read);
                                     return &batch.text;
                                   });
  // When the last line has no separator, its counters went to endLine() and end.last is zero, so
  // nothing is counted twice.
  if (end.status == kReadEndOfFile) batch.endCounters = end.last;
}

void LineBatchWorkers::countLinesInRaw(LineBatch& batch) {
  batch.reads.resize(batch.lineCount());
  for (std::size_t i = 0; i < batch.lineCount(); ++i) {
    batch.reads[i] = countersOfCertainLine(batch.line(i).size(), batch.lineCharacters[i]);
  }
}

void LineBatchWorkers::work() {
  const MatchStopScope stopMatches(matchStop_);
  ValueReformatter reformatter(DateEnvironment::current(), &dates_);
  LineWork lineWork(pipeline_, settings_, reformatter, encode_, encodeErrorReplacement_);
  for (;;) {
    std::shared_ptr<Slot> slot;
    {
      std::unique_lock lock(mutex_);
      queued_.wait(lock, [&] { return stopping_ || !todo_.empty(); });
      if (stopping_) return;
      slot = std::move(todo_.front());
      todo_.pop_front();
    }
    LineBatch& batch = *slot->batch;
    // The LineWork outlives the batch, so its warnings are pointed at each new one.
    lineWork.sendWarningsTo(batch.warnings);
    // A failure is the batch's to report, on the thread that takes it: one left to leave
    // this thread would end the program.
    try {
      workOn(batch, lineWork);
    } catch (const std::exception& e) {
      batch.failure = e.what();
    } catch (...) {
      batch.failure = "unknown failure";
    }
    {
      const std::lock_guard lock(mutex_);
      // Set after a failure too; otherwise takeOldest() would wait on this slot forever.
      slot->done = true;
    }
    changed_.notify_all();
  }
}

void LineBatchWorkers::workOn(LineBatch& batch, LineWork& work) const {
  if (batch.linesInRaw) {
    countLinesInRaw(batch);
  } else if (batch.rawLength > 0 || batch.rawEndsFile) {
    readRaw(batch);
  }
  batch.outcomes.reserve(batch.lineCount());
  for (std::size_t i = 0; i < batch.lineCount(); ++i) {
    const std::int64_t lineNumber = batch.firstLineNumber + static_cast<std::int64_t>(i);
    const LineOutcome outcome = work.applyInto(batch.line(i), lineNumber, batch.output);
    // Dropped lines get an entry as well, which keeps indexes aligned: outputs of 5 bytes, none
    // and 4 bytes end at 5, 5 and 9.
    batch.outcomes.push_back({outcome, batch.output.size(), batch.warnings.size()});
  }
}

}  // namespace quarlo
