// The sink of a job run: output lines encoded into a buffer and written to the temporary
// file in large blocks, so that a run makes one write call per 64 KiB rather than one per
// line. The file's counters (bytes written, characters encoded, lines written) are kept as
// the text is encoded.
#pragma once

#include <string>
#include <string_view>

#include "engine/LineSink.h"
#include "engine/RunStatistics.h"

namespace quarlo {

class JobLog;

class FileSink : public LineSink {
 public:
  /// Writes to `fd` (the temporary file at `path`, named in messages), or nowhere when `fd`
  /// is below 0: lines are then taken and nothing is written or counted.
  FileSink(const FileSettings& settings, int fd, std::string path, std::string encodeErrorReplacement,
           RunStatistics& fileStatistics, JobLog& log);

 protected:
  bool writeText(std::string_view text) override;
  bool writeSeparator(std::string_view separator) override;
  void lineWritten() override;
  bool complete() override;

 private:
  static constexpr std::size_t kBufferSize = 64 * 1024;

  /// Encodes `text` into the buffer and writes the buffer out once it is full. `separator`
  /// chooses the message of a failed write.
  bool put(std::string_view text, bool separator);
  bool flush(bool separator);

  int fd_;
  std::string path_;
  std::string encodeErrorReplacement_;
  RunStatistics& statistics_;
  JobLog& log_;
  std::string buffer_;  // encoded bytes not yet written
};

}  // namespace quarlo
