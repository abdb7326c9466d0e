// A job run over a big file keeps several cores busy: the run thread cuts the file into
// batches of lines (BatchCutter.h), worker threads read them (where the run thread could cut
// the bytes at line ends it was sure of) and run each line's LineWork, and a writing thread
// takes the results back in order into the file's FileOrder (LineFlow.h). Each worker has
// its own LineWork, and so its own copy of everything that keeps state between lines (the
// expressions' matchers, the stage's buffers, the date formatters and their remembered
// values).
//
// Lines depend on each other only through their numbers, Join Lines groups and the columns
// recorded for the first kept line. The numbers travel with each batch; everything else that
// depends on the order stays with FileOrder on the writing thread. So the output, the log
// and the counters are exactly those of a run on one thread.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/FileSettings.h"
#include "engine/LineFlow.h"
#include "model/LineReader.h"
#include "model/OperationRecord.h"

namespace quarlo {

class SharedDateValues;

/// Consecutive lines of one file, as read, and what a worker made of them.
struct LineBatch {
  /// What became of one line.
  struct Outcome {
    LineOutcome line;
    std::size_t outputEnd = 0;    // where its output line ends in `output`
    std::size_t warningsEnd = 0;  // where its reformat warnings end in `warnings`
  };

  std::int64_t firstLineNumber = 1;  // 1-based number of the first line in the file
  // Bytes of the file for the worker to read into lines, starting where a reader is fresh:
  // the first rawLength of rawBytes, which is kept from batch to batch and never cleared;
  // none when the run thread read the lines itself.
  std::unique_ptr<char[]> rawBytes;
  std::size_t rawLength = 0;
  // The run thread found the lines of `raw` already, each ended by a one-byte separator at
  // its lineEnds entry and with its lineCharacters entry of decoded characters; they are read
  // from there, with no reader and no copy.
  bool linesInRaw = false;
  std::vector<std::int64_t> lineCharacters;
  bool rawEndsFile = false;          // `raw` runs to the end of the file ...
  int rawReadFailure = 0;            // ... or to a read that failed with this errno
  ReadCounters endCounters;          // what the read that found the file's end added (no line)

  std::string text;                  // the lines as read, one after another
  std::vector<std::size_t> lineEnds; // where each line ends in `text` (or in `raw`)
  std::vector<ReadCounters> reads;   // what reading each line added to the counters

  std::vector<Outcome> outcomes;     // one per line, filled by the worker
  std::string output;                // the output lines, encoded when the workers encode
  std::vector<std::string> warnings;
  // Why the worker could not finish the batch (it ran out of memory, say): the run gives up
  // the file with this as its error. Empty when it finished.
  std::string failure;

  std::string_view raw() const { return {rawBytes.get(), rawLength}; }
  /// Ends a line: the text appended since the last line ended, read with `counters`.
  void endLine(const ReadCounters& counters);
  /// The length of the lines ended so far.
  std::size_t endedText() const { return lineEnds.empty() ? 0 : lineEnds.back(); }
  std::size_t lineCount() const { return lineEnds.size(); }
  // Inline: they are asked for every line, on the writing thread too.
  std::string_view line(std::size_t i) const {
    const std::size_t separator = linesInRaw ? 1 : 0;
    const std::size_t start = i == 0 ? 0 : lineEnds[i - 1] + separator;
    return (linesInRaw ? raw() : std::string_view(text)).substr(start, lineEnds[i] - start);
  }
  std::string_view outputLine(std::size_t i) const {
    const std::size_t start = i == 0 ? 0 : outcomes[i - 1].outputEnd;
    return std::string_view(output).substr(start, outcomes[i].outputEnd - start);
  }
  /// Empties the batch, keeping its storage for the next one.
  void clear();
};

/// The workers of one file, and the queue between the thread that reads batches and submits
/// them and the thread that takes them back, oldest first.
class LineBatchWorkers {
 public:
  /// Starts `threads` workers for a file with `pipeline` and `settings`, whose lines are read
  /// with `reading`. With `encode` the workers encode each output line in the settings'
  /// output encoding, with `encodeErrorReplacement`, as the file sink would. Their
  /// reformatters share `dates`. At most `mostPending` batches are submitted and not yet
  /// taken. Their matches stop with those of this thread (MatchStop.h): a batch whose
  /// match was stopped fails.
  LineBatchWorkers(std::size_t threads, const std::vector<OperationRecord>& pipeline, const FileSettings& settings,
                   LineReadSettings reading, bool encode, std::string encodeErrorReplacement,
                   SharedDateValues& dates, std::size_t mostPending);
  /// Stops the workers; batches not taken yet are dropped.
  ~LineBatchWorkers();
  LineBatchWorkers(const LineBatchWorkers&) = delete;
  LineBatchWorkers& operator=(const LineBatchWorkers&) = delete;

  /// An empty batch to fill: one handed back by recycle() when there is one.
  std::unique_ptr<LineBatch> emptyBatch();
  /// Queues `batch` for the workers, waiting while the most batches are pending. False when
  /// the taking side has given up (abandon()): the batch is dropped and nothing more is to
  /// be read.
  bool submit(std::unique_ptr<LineBatch> batch);
  /// No batch follows the ones submitted.
  void endSubmitting();
  /// Waits for the oldest pending batch to be done and takes it; null once every batch has
  /// been taken and endSubmitting() was called.
  std::unique_ptr<LineBatch> takeOldest();
  /// Keeps a taken batch's storage for a later emptyBatch().
  void recycle(std::unique_ptr<LineBatch> batch);
  /// Called by the taking side when it stops taking: submit() returns false from then on.
  void abandon();

 private:
  struct Slot {
    std::unique_ptr<LineBatch> batch;
    bool done = false;
  };

  void work();
  /// Reads the lines of `batch` where the run thread did not, and works on each with this
  /// worker's own LineWork.
  void workOn(LineBatch& batch, LineWork& work) const;
  /// Reads the batch's raw bytes into its lines, as one reader reading the file would.
  void readRaw(LineBatch& batch) const;
  /// The read counters of the lines the run thread found in `raw`.
  static void countLinesInRaw(LineBatch& batch);

  const std::vector<OperationRecord>& pipeline_;
  const FileSettings& settings_;
  const LineReadSettings reading_;
  const bool encode_;
  const std::string encodeErrorReplacement_;
  SharedDateValues& dates_;
  const std::size_t mostPending_;
  // The stop flag of the matches made on the thread that started the workers, which theirs
  // obey too.
  const std::atomic<bool>* const matchStop_;

  std::mutex mutex_;
  std::condition_variable queued_;    // a slot was queued, or the workers are to stop
  std::condition_variable changed_;   // a slot is done, taken or queued, or a side gave up
  std::deque<std::shared_ptr<Slot>> order_;  // pending slots, oldest first
  std::deque<std::shared_ptr<Slot>> todo_;   // slots no worker has taken yet
  bool stopping_ = false;
  bool submittingEnded_ = false;
  bool abandoned_ = false;
  std::vector<std::unique_ptr<LineBatch>> spare_;
  std::vector<std::thread> threads_;
};

}  // namespace quarlo
