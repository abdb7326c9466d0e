// The sink of a job run: output lines encoded into a buffer and written to the temporary
// file in large blocks, so that a run makes one write call per 64 KiB rather than one per
// line. The file's counters (bytes written, characters encoded, lines written) count what
// reached the file: they are added when a block is written, so a write that fails part way
// (a full disk) leaves them at the lines that were written whole.
#pragma once

#include <string>
#include <string_view>
#include <vector>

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

  bool wantsEncodedLines() const override { return settings_.linesPerGroup < 2; }
  /// True once a write failed: the file holds only part of the output.
  bool failed() const { return failed_; }

 protected:
  bool writeText(std::string_view text) override;
  bool writeEncodedText(std::string_view bytes, std::int64_t clusters) override;
  bool writeSeparator(std::string_view separator) override;
  void lineWritten() override;
  bool complete() override;

 private:
  static constexpr std::size_t kBufferSize = 64 * 1024;

  /// Encodes `text` into the buffer and writes the buffer out once it is full.
  bool put(std::string_view text, bool separator);
  /// Notes the piece just added to the buffer and writes the buffer out once it is full.
  bool added(std::int64_t characters, bool separator);
  /// Writes the buffer out; on failure logs it, naming a line separator when the failure
  /// fell inside one, and writes nothing more.
  bool flush();
  /// Adds the counters of the first `written` bytes of the buffer.
  void countWritten(std::size_t written);

  // One put() of text or separator in the buffer.
  struct Piece {
    std::size_t end;          // offset in the buffer just past the piece
    std::int64_t characters;  // clusters encoded into it
    bool separator;           // an output line separator rather than a line's text
    bool endsLine;            // the last piece of a written line
  };

  int fd_;
  std::string path_;
  std::string encodeErrorReplacement_;
  RunStatistics& statistics_;
  JobLog& log_;
  std::string buffer_;         // encoded bytes not yet written
  std::vector<Piece> pieces_;  // what the buffer holds, in order
  bool failed_ = false;
};

}  // namespace quarlo
