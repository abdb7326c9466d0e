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
  if (fd_ >= 0) buffer_.reserve(kBufferSize + FieldsAndLinesParser::kMaxLinePieceUnits * 4);
}

bool FileSink::writeText(std::string_view text) { return put(text, false); }

bool FileSink::writeSeparator(std::string_view separator) { return put(separator, true); }

void FileSink::lineWritten() {
  if (fd_ >= 0) ++statistics_.linesWritten;
}

bool FileSink::complete() { return flush(false); }

bool FileSink::put(std::string_view text, bool separator) {
  if (fd_ < 0) return true;
  statistics_.bytesWritten += FieldsAndLinesParser::encodeString(
      text, settings_.encodeEncoding, encodeErrorReplacement_, statistics_.charactersEncoded, buffer_);
  return buffer_.size() < kBufferSize || flush(separator);
}

bool FileSink::flush(bool separator) {
  if (fd_ < 0) return true;
  std::string_view bytes = buffer_;
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int error = errno;
      buffer_.clear();
      log_.performAddToImportLog(
          logLevel::Error,
          localizedFormat(separator ? "Could not write line separator to \"%@\" [errno %d]"
                                    : "Could not write to \"%@\" [errno %d]",
                          {path_, error}));
      fd_ = -1;  // what was written stays; nothing more goes to the file
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  buffer_.clear();
  return true;
}

}  // namespace quarlo
