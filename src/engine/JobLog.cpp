// The job log's entries, repeat folding, cap and log file.
#include "engine/JobLog.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

#include "model/DataFolder.h"
#include "model/Localized.h"
#include "model/MainThreadDispatcher.h"

namespace quarlo {

namespace {

// Writes all of `bytes`, resuming after partial writes; false when a write failed.
bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      // errno is left as write() set it, because saveLocked() puts it in its message.
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

JobLog::JobLog(std::function<std::filesystem::path()> documentsFolder)
    : documentsFolder_(documentsFolder ? std::move(documentsFolder) : applicationDataFolder) {}

// documentsFolder_ stays empty here, so saveLogToFile() and logFilePath(), which call it, are not
// for such a log.
JobLog::JobLog(JobLog& target, bool holding) : target_(&target), holding_(holding) {}

void JobLog::release() {
  // Held until the last entry is passed on, so an entry added meanwhile by another thread waits
  // and reaches the target after the held ones. Locks are taken in the order this log, then
  // target.
  std::lock_guard lock(mutex_);
  holding_ = false;
  for (const LogEntry& entry : prepLogArray_) target_->performAddToImportLog(entry.level, entry.text);
  prepLogArray_.clear();
}

void JobLog::setReloadLogTableView(MainThreadDispatcher* dispatcher, std::function<void()> reload) {
  std::lock_guard lock(mutex_);
  dispatcher_ = dispatcher;
  reload_ = std::move(reload);
}

void JobLog::addToImportLog(LogLevel level, std::optional<std::string_view> text) {
  if (!text) return;
  std::lock_guard lock(mutex_);
  if (target_) {
    passOn(level, *text, false);
    return;
  }
  addToImportLogLocked(level, *text);
}

void JobLog::performAddToImportLog(LogLevel level, std::optional<std::string_view> text) {
  // target_ is set only at construction, so it can be read before the lock is taken.
  if (target_ && text) {
    // Passed on under this log's lock, so that release() cannot pass earlier entries after it.
    std::lock_guard lock(mutex_);
    passOn(level, *text, true);
    return;
  }
  addToImportLog(level, text);
  // addToImportLog() has given up mutex_ by now, which matters because requestRefresh() locks it
  // again and the mutex is not recursive.
  requestRefresh();
}

void JobLog::passOn(LogLevel level, std::string_view text, bool refresh) {
  if (holding_) {
    // Held as added: the target folds repeats as they reach it.
    prepLogArray_.push_back(LogEntry{level, std::string(text)});
  } else if (refresh) {
    target_->performAddToImportLog(level, text);
  } else {
    target_->addToImportLog(level, text);
  }
}

void JobLog::requestRefresh() {
  MainThreadDispatcher* dispatcher = nullptr;
  {
    std::lock_guard lock(mutex_);
    dispatcher = dispatcher_;
  }
  // exchange() returns the earlier value: of three entries added before the queued refresh runs,
  // the first sees false and posts, the other two see true and return. The dispatcher is tested
  // first, so the flag is not set when nothing will be posted to clear it.
  if (!dispatcher || refreshPending_.exchange(true)) return;
  dispatcher->post([this] {
    // Cleared before the reload, so an entry added while the view is reading the list queues
    // another refresh; cleared afterwards, that entry could stay unshown.
    refreshPending_.store(false);
    std::function<void()> reload;
    {
      std::lock_guard lock(mutex_);
      // Copied so that it runs without the lock: a reload that calls entries() would otherwise
      // block on mutex_.
      reload = reload_;
    }
    if (reload) reload();
  });
}

void JobLog::addToImportLogLocked(LogLevel level, std::string_view text) {
  // Only texts are compared, not levels. For A, A, A, B the count reaches 2 and nothing is added
  // until B arrives; the list then reads A, "(Last message repeated 2 times)", B.
  if (!prepLogArray_.empty() && prepLogArray_.back().text == text) {
    ++repeatCount_;
    return;
  }
  if (repeatCount_ > 0) {
    addEntryLocked(LogLevel::Info,
                   localizedFormat("(Last message repeated %ld times)", {repeatCount_}));
  }
  repeatCount_ = 0;
  addEntryLocked(level, text);
}

void JobLog::addEntryToPrepLog(LogLevel level, std::string_view text) {
  std::lock_guard lock(mutex_);
  addEntryLocked(level, text);
}

void JobLog::setEntryObserver(std::function<void(const LogEntry&)> observe) {
  std::lock_guard lock(mutex_);
  observeEntry_ = std::move(observe);
}

// Expects mutex_ to be held by the caller. Folded repeats do not get here, so the observer and the
// flags see only entries that join the list.
void JobLog::addEntryLocked(LogLevel level, std::string_view text) {
  prepLogArray_.push_back(LogEntry{level, std::string(text)});
  // Called before the cap is checked, while the new entry is still the last in the list.
  if (observeEntry_) observeEntry_(prepLogArray_.back());
  switch (level) {
    case LogLevel::Info:
    case LogLevel::LogNote: atLeastOneInfo_ = true; break;
    case LogLevel::Warning: atLeastOneWarning_ = true; break;
    case LogLevel::Error: atLeastOneError_ = true; break;
    default: break;
  }
  // The entry that brings the list to 1000 is saved along with the others, and the list starts
  // again with the note below.
  if (prepLogArray_.size() < kMaxEntries) return;
  // The failures of this save are added after the list is emptied: added before, they would
  // reach the cap again and save again, without end, and then be thrown away with the list.
  std::vector<LogEntry> failures;
  saveLocked(false, failures);
  prepLogArray_.clear();
  // A LogNote is skipped when the list is saved, so this line shows in memory but does not enter
  // the file.
  addToImportLogLocked(LogLevel::LogNote, localized("(Earlier entries are in the log file)"));
  for (const LogEntry& failure : failures) addToImportLogLocked(failure.level, failure.text);
}

bool JobLog::saveLogToFile(LogFileSave save) {
  std::lock_guard lock(mutex_);
  std::vector<LogEntry> failures;
  const bool failed = saveLocked(save == LogFileSave::Truncate, failures);
  // Added once saveLocked() has finished going through the list, so a failure to append is seen in
  // memory and is not part of the text that was being saved.
  for (const LogEntry& failure : failures) addToImportLogLocked(failure.level, failure.text);
  return failed;
}

std::filesystem::path JobLog::logFilePath() const {
  const std::filesystem::path documents = documentsFolder_();
  if (documents.empty()) return {};
  return documents / "Log" / "LastLog.txt";
}

// Returns true on failure. It only collects its messages in `failures`, because adding them from
// here could reach the cap and start another save; both callers add them afterwards, under the
// same lock.
bool JobLog::saveLocked(bool truncate, std::vector<LogEntry>& failures) {
  const std::filesystem::path documents = documentsFolder_();
  if (documents.empty()) {
    failures.push_back({LogLevel::Error, localized("Could not find document directory")});
    return true;
  }
  const std::filesystem::path folder = documents / "Log";
  std::error_code error;
  const auto status = std::filesystem::status(folder, error);
  if (!std::filesystem::exists(status)) {
    // Only the folder itself is made: its parent, the documents folder, must exist.
    if (!std::filesystem::create_directory(folder, error) && error) {
      failures.push_back({LogLevel::Warning, error.message()});
      return true;
    }
  } else if (!std::filesystem::is_directory(status)) {
    failures.push_back({LogLevel::Warning, localized("Log folder cannot be a file")});
    return true;
  }
  const std::string path = (folder / "LastLog.txt").string();

  if (truncate) {
    // Opening with O_TRUNC already empties the file, so there is nothing to write and the
    // descriptor is closed at once.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
      failures.push_back({LogLevel::Error, std::strerror(errno)});
      return true;
    }
    ::close(fd);
    return false;
  }

  // O_APPEND puts the text after whatever the file holds, such as entries moved there earlier when
  // the list reached its cap.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) {
    failures.push_back({LogLevel::Error, localizedFormat("Could not open log file, errno %d", {errno})});
    return true;
  }
  // One write for the whole list rather than two per entry.
  std::string text;
  for (const LogEntry& entry : prepLogArray_) {
    if (entry.level == LogLevel::LogNote || entry.text.empty()) continue;
    text.append(entry.text).push_back('\n');
  }
  bool failed = false;
  if (!writeAll(fd, text)) {
    failures.push_back({LogLevel::Error, localizedFormat("Could not append to log file, errno %d", {errno})});
    failed = true;
  }
  ::close(fd);
  return failed;
}

void JobLog::clear() {
  std::lock_guard lock(mutex_);
  prepLogArray_.clear();
}

std::vector<LogEntry> JobLog::entries() const {
  std::lock_guard lock(mutex_);
  // A copy, so the caller can go through it without the lock while a run keeps adding entries.
  return prepLogArray_;
}

void JobLog::clearAtLeastOneFlags() {
  std::lock_guard lock(mutex_);
  // The flags are separate from the list, so they outlast clear() and the move to the file; a run
  // resets them at its start and picks its closing status from them.
  atLeastOneInfo_ = atLeastOneWarning_ = atLeastOneError_ = false;
}

bool JobLog::atLeastOneInfo() const {
  std::lock_guard lock(mutex_);
  return atLeastOneInfo_;
}

bool JobLog::atLeastOneWarning() const {
  std::lock_guard lock(mutex_);
  return atLeastOneWarning_;
}

bool JobLog::atLeastOneError() const {
  std::lock_guard lock(mutex_);
  return atLeastOneError_;
}

}  // namespace quarlo
