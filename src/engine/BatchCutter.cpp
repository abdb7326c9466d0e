// Cutting a file into batches of lines, at certain line ends or by reading its lines.
#include "engine/BatchCutter.h"

#include <cerrno>
#include <cstring>
#include <memory>
#include <unistd.h>

#include "engine/LineBatches.h"
#include "model/LineChunks.h"

namespace quarlo {

void BatchCutter::cut(bool seekable) {
  const bool certain = seekable && hasCertainLines(reading_);
  bool inChunks = certain;
  while (inChunks ? cutIntoChunks() : readLineBatches(certain)) inChunks = !inChunks;
}

bool BatchCutter::cutIntoChunks() {
  std::string carried;  // bytes read past the last cut
  for (;;) {
    std::unique_ptr<LineBatch> batch = workers_.emptyBatch();
    batch->firstLineNumber = linesTaken_ + 1;
    if (!batch->rawBytes) batch->rawBytes = std::make_unique_for_overwrite<char[]>(kBatchBytes);
    char* const raw = batch->rawBytes.get();
    std::memcpy(raw, carried.data(), carried.size());
    std::size_t filled = carried.size();
    bool atEnd = false;
    while (!atEnd && filled < kBatchBytes) {
      const ssize_t n = ::read(fd_, raw + filled, kBatchBytes - filled);
      if (n < 0 && errno == EINTR) continue;
      atEnd = n <= 0;
      if (n < 0) batch->rawReadFailure = errno;
      if (n > 0) filled += static_cast<std::size_t>(n);
    }
    batch->rawLength = filled;
    if (atEnd) {
      // The rest of the file, whatever it holds: a reader fresh at its start reads it as
      // the file's reader would.
      batch->rawEndsFile = true;
      endsInRaw_ = true;
      workers_.submit(std::move(batch));
      return false;
    }
    // UTF-8 lines are their own bytes, taken from the batch as they are; lines of another
    // encoding are decoded by a fresh reader on the worker.
    const bool asTheyAre = reading_.encoding == encoding::UTF8;
    const CertainLines certain =
        certainLines(batch->raw(), reading_.quote, reading_.lineSeparator[0], asTheyAre ? &batch->lineEnds : nullptr,
                     asTheyAre ? &batch->lineCharacters : nullptr, reading_.encoding);
    if (certain.lines == 0) {
      workers_.recycle(std::move(batch));
      return seekTo(offset_);
    }
    carried.assign(batch->raw().substr(certain.bytes));
    batch->rawLength = certain.bytes;
    batch->linesInRaw = asTheyAre;
    linesTaken_ += certain.lines;
    offset_ += certain.bytes;
    if (!workers_.submit(std::move(batch))) return false;
  }
}

bool BatchCutter::readLineBatches(bool backToChunks) {
  LineReader reader(reading_, fd_);
  // Lines are read straight into the batch, with room for a whole line piece past its size.
  const auto emptyBatch = [this] {
    std::unique_ptr<LineBatch> batch = workers_.emptyBatch();
    batch->firstLineNumber = linesTaken_ + 1;
    batch->text.reserve(kBatchBytes + LineReader::kMaxLinePieceUnits * 3);
    return batch;
  };
  std::unique_ptr<LineBatch> batch = emptyBatch();
  bool backInChunks = false;
  const ReadEnd end =
      readEachLine(reader, &batch->text,
                   [&](std::string_view, const ReadCounters& read, std::int32_t status) -> std::string* {
                     batch->endLine(read);
                     ++linesTaken_;
                     offset_ += static_cast<std::uint64_t>(read.bytesRead);
                     if (batch->text.size() < kBatchBytes && status == kReadLine) return &batch->text;
                     const bool fresh = status == kReadLine && read.linesRead == 1 && read.maxLengthLinesRead == 0;
                     if (!workers_.submit(std::move(batch))) return nullptr;
                     if (backToChunks && fresh) {
                       backInChunks = seekTo(offset_);
                       return nullptr;
                     }
                     batch = emptyBatch();
                     return &batch->text;
                   });
  if (end.status == kReadLine) return backInChunks;  // stopped here, or the run ended
  end_ = end;
  if (batch->lineCount() > 0) workers_.submit(std::move(batch));
  return false;
}

bool BatchCutter::seekTo(std::uint64_t offset) {
  if (::lseek(fd_, static_cast<off_t>(offset), SEEK_SET) >= 0) return true;
  end_ = {kReadFailed, {}, errno};
  return false;
}

}  // namespace quarlo
