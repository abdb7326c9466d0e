// The run thread's side of a file worked on in batches: it cuts the file into batches of
// lines for the workers (see LineBatches.h). Where the settings allow it (see certainLines)
// it only finds line ends it is sure of and hands over the bytes up to them, which the
// workers read; across a stretch it cannot be sure of (an ill-formed byte, a very long line)
// it reads the lines itself, a batch at a time, until a line ends cleanly, and cuts from
// there again. The batches hold every line exactly as one reader of the whole file reads it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/LineFlow.h"
#include "model/LineReader.h"

namespace quarlo {

class LineBatchWorkers;

/// Input bytes per batch of lines.
inline constexpr std::size_t kBatchBytes = 256 << 10;

class BatchCutter {
 public:
  /// Cuts `fd`, whose lines are read with `reading`, into batches for `workers`.
  BatchCutter(int fd, const LineReadSettings& reading, LineBatchWorkers& workers)
      : fd_(fd), reading_(reading), workers_(workers) {}

  /// Hands the whole file to the workers, until its end or until the taking side gives up;
  /// `seekable` when the file can be read again from a given offset.
  void cut(bool seekable);
  /// True when the last batch runs to the end of the file as bytes, so a worker read the end
  /// (the batch then tells how reading ended); else end() tells.
  bool endsInRaw() const { return endsInRaw_; }
  const ReadEnd& end() const { return end_; }

 private:
  /// Hands the file from offset_ on in batches of bytes cut at certain line ends. True when
  /// a stretch with no certain line end must be read line by line from offset_; false when
  /// the file or the run has ended.
  bool cutIntoChunks();
  /// Reads lines on this thread into batches from offset_. With `backToChunks`, stops after
  /// a full batch whose last line ended at its separator (a reader is fresh there) and
  /// returns true; false at the end of the file or of the run.
  bool readLineBatches(bool backToChunks);
  /// Moves the file position to `offset` for the next way of reading: true, or false with
  /// the failure as the end of reading.
  bool seekTo(std::uint64_t offset);

  const int fd_;
  const LineReadSettings& reading_;
  LineBatchWorkers& workers_;
  std::int64_t linesTaken_ = 0;  // lines handed to batches so far
  std::uint64_t offset_ = 0;     // where the next of them starts in the file
  ReadEnd end_;                  // how reading ended, when this thread read the end
  bool endsInRaw_ = false;
};

}  // namespace quarlo
