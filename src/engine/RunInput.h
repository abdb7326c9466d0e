// An input file as a run opens and reads it, the same in a job run and in a preview: opened
// without waiting for a writer (a FIFO), checked to be readable again from its start and to
// have a pipeline that can run, read once for its first piece, then read in lines through
// its LineFlow, on one thread or in batches. Every problem is logged as it is found.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/FileSettings.h"
#include "engine/LineFlow.h"
#include "model/OperationRecord.h"

namespace quarlo {

class JobLog;

class RunInput {
 public:
  /// Opens the file at `path` for reading; when it cannot be opened, logs why to `log`.
  RunInput(const std::string& path, JobLog& log);
  ~RunInput();
  RunInput(const RunInput&) = delete;
  RunInput& operator=(const RunInput&) = delete;

  bool opened() const { return fd_ >= 0; }
  /// Whether the file can be worked on with `pipeline`: it can be read again from its start
  /// (it is read twice, the first piece and then the lines, so a FIFO is refused before
  /// anything is read from it) and the pipeline can run. Logs why not.
  bool workable(const std::vector<OperationRecord>& pipeline, const FileSettings& settings);
  /// The first read: up to one piece of the file into `text`, with no separators or rules,
  /// which shows whether the file can be read at all and, in a preview, is the input shown.
  /// False when the file cannot be read, or read again from its start (an empty file can).
  bool firstRead(const FileSettings& settings, const std::string& decodeErrorReplacement, std::string& text);
  /// Reads the lines through `lines`: in batches when `threads` is above one and the file
  /// has at least `batchedFileBytes`. False when a read failed.
  bool readLines(LineFlow& lines, std::size_t threads, std::int64_t batchedFileBytes);

 private:
  const std::string& path_;
  JobLog& log_;
  int fd_ = -1;
  bool regular_ = false;   // a regular file, as it was when opened
  std::int64_t size_ = 0;  // its size then
};

/// Runs `work` on one input file. Whatever fails while a file is worked on (memory that runs
/// out, say) ends that file only, logged: the run goes on with the next one.
void containingFailure(const std::string& path, JobLog& log, const std::function<void()>& work);

}  // namespace quarlo
