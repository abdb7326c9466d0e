// Buffered, encoded output to the temporary file.
#include "engine/FileSink.h"

#include <cerrno>
#include <unistd.h>

#include "engine/JobLog.h"
#include "model/Localized.h"

namespace quarlo {

FileSink::FileSink(const FileSettings& settings, int fd, std::string path, std::string encodeErrorReplacement,
                   RunStatistics& fileStatistics, JobLog& log)
    : LineSink(settings),
      fd_(fd),
      path_(std::move(path)),
      encodeErrorReplacement_(std::move(encodeErrorReplacement)),
      statistics_(fileStatistics),
      log_(log) {
  // A piece is appended whole before added() compares the size with kBufferSize, so the buffer can
  // pass that mark; the extra room covers this overshoot.
  if (fd_ >= 0) buffer_.reserve(kBufferSize + FieldsAndLinesParser::kMaxLinePieceUnits * 4);
}

bool FileSink::writeText(std::string_view text) { return put(text, false); }

bool FileSink::writeEncodedText(std::string_view bytes, std::int64_t clusters) {
  // Without a descriptor, text is accepted and dropped, and true tells the caller to go on.
  if (fd_ < 0) return true;
  buffer_.append(bytes);
  return added(clusters, false);
}

bool FileSink::writeSeparator(std::string_view separator) { return put(separator, true); }

void FileSink::lineWritten() {
  if (fd_ < 0) return;
  // The line's text went out already when its put() filled the buffer.
  if (pieces_.empty()) {
    // A failed flush sets fd_ to -1, so an empty list here means no text of this line is waiting,
    // and it can be counted at once.
    ++statistics_.linesWritten;
    return;
  }
  pieces_.back().endsLine = true;
}

bool FileSink::complete() { return flush(); }

bool FileSink::put(std::string_view text, bool separator) {
  if (fd_ < 0) return true;
  std::int64_t characters = 0;
  FieldsAndLinesParser::encodeString(text, settings_.encodeEncoding, encodeErrorReplacement_, characters, buffer_);
  return added(characters, separator);
}

bool FileSink::added(std::int64_t characters, bool separator) {
  // The end is taken after the append, so ends never decrease along the list; flush() and
  // countWritten() rely on this to stop at the first piece past the written bytes.
  pieces_.push_back(Piece{buffer_.size(), characters, separator, false});
  return buffer_.size() < kBufferSize || flush();
}

bool FileSink::flush() {
  if (fd_ < 0) return true;
  std::size_t written = 0;
  int error = 0;
  while (written < buffer_.size()) {
    const ssize_t n = ::write(fd_, buffer_.data() + written, buffer_.size() - written);
    // An interrupted call transferred nothing, so the same bytes are tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = errno;
      break;
    }
    written += static_cast<std::size_t>(n);
  }
  // Has to run before pieces_ is cleared, since the counts come from it.
  countWritten(written);
  const bool failed = written < buffer_.size();
  bool inSeparator = false;
  for (const Piece& piece : pieces_) {
    // With ends 100 (text) and 101 (separator) and 100 bytes written, the second piece is the
    // first to end past 100, so the message names the separator.
    if (piece.end > written) {
      inSeparator = piece.separator;
      break;
    }
  }
  buffer_.clear();
  pieces_.clear();
  if (!failed) return true;
  log_.performAddToImportLog(LogLevel::Error,
                             localizedFormat(inSeparator ? "Could not write line separator to \"%@\" [errno %d]"
                                                         : "Could not write to \"%@\" [errno %d]",
                                             {path_, error}));
  fd_ = -1;  // nothing more goes to the file
  failed_ = true;
  return false;
}

void FileSink::countWritten(std::size_t written) {
  statistics_.bytesWritten += static_cast<std::int64_t>(written);
  for (const Piece& piece : pieces_) {
    // Bytes count even from a piece cut short, but its characters and line do not: with ends 100
    // and 180 and 150 bytes written, bytesWritten grows by 150 and only the first piece's
    // characters are added.
    if (piece.end > written) break;
    statistics_.charactersEncoded += piece.characters;
    if (piece.endsLine) ++statistics_.linesWritten;
  }
}

}  // namespace quarlo
