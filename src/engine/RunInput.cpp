// Opening, checking and reading an input file of a run.
#include "engine/RunInput.h"

#include <cerrno>
#include <exception>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/JobLog.h"
#include "engine/PipelineChecks.h"
#include "model/LineReader.h"
#include "model/Localized.h"

namespace quarlo {

RunInput::RunInput(const std::string& path, JobLog& log) : path_(path), log_(log) {
  // Opening a FIFO waits for a writer unless it is opened without blocking; reads then
  // block again, as reads of a file do.
  fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd_ < 0) {
    log_.performAddToImportLog(LogLevel::Error,
                               localizedFormat("Could not open \"%@\" for reading [errno %d]", {path, errno}));
    return;
  }
  struct stat info {};
  if (::fstat(fd_, &info) == 0 && S_ISREG(info.st_mode)) {
    // O_NONBLOCK changes nothing for a regular file, which also can always be read again
    // from its start: neither needs a call of its own.
    regular_ = true;
    size_ = info.st_size;
    return;
  }
  ::fcntl(fd_, F_SETFL, 0);  // O_NONBLOCK was its only status flag
}

RunInput::~RunInput() {
  if (fd_ >= 0) ::close(fd_);
}

bool RunInput::workable(const std::vector<OperationRecord>& pipeline, const FileSettings& settings) {
  if (!regular_ && ::lseek(fd_, 0, SEEK_SET) < 0) {
    log_.performAddToImportLog(LogLevel::Error,
                               localizedFormat("Could not rewind \"%@\" for reading [errno %d]", {path_, errno}));
    return false;
  }
  if (const std::optional<std::string> problem = pipelineProblem(pipeline, settings)) {
    log_.performAddToImportLog(LogLevel::Error, *problem);
    return false;
  }
  return true;
}

bool RunInput::firstRead(const FileSettings& settings, const std::string& decodeErrorReplacement,
                         std::string& text) {
  // Decoded only: no line separator, quote or rule, so it is one piece of the file.
  LineReader reader({settings.decodeEncoding, {}, {}, {}, {}, decodeErrorReplacement}, fd_);
  ReadCounters ignored;
  errno = 0;
  const std::int32_t status = reader.read(text, ignored);
  if (status == kReadFailed || (status == kReadEndOfFile && text.empty())) {
    log_.performAddToImportLog(LogLevel::Error,
                               localizedFormat("Could not read from \"%@\" [errno %d]", {path_, errno}));
  }
  if (::lseek(fd_, 0, SEEK_SET) < 0) {
    log_.performAddToImportLog(LogLevel::Error,
                               localizedFormat("Could not rewind \"%@\" for reading [errno %d]", {path_, errno}));
    return false;
  }
  return status != kReadFailed;
}

bool RunInput::readLines(LineFlow& lines, std::size_t threads, std::int64_t batchedFileBytes) {
  // Only a regular file is worth the threads: its size is known, and big enough for them.
  if (threads > 1 && regular_ && size_ >= batchedFileBytes) return lines.inBatches(fd_, true, threads);
  return lines.onThisThread(fd_);
}

void containingFailure(const std::string& path, JobLog& log, const std::function<void()>& work) {
  try {
    work();
  } catch (const std::exception& e) {
    log.performAddToImportLog(LogLevel::Error, localizedFormat("Could not process \"%@\" [%@]", {path, e.what()}));
  }
}

}  // namespace quarlo
