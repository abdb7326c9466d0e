// The job log: what happened while files were added, scanned and run, as a list of entries
// (a level and a text) kept in memory and written to Log/LastLog.txt in the application's
// data folder. The log folds a text that repeats the last entry, moves its entries to the
// file once it holds 1000 of them, and remembers whether an information, warning or error
// entry was added since the flags were last cleared.
//
// A job run adds entries from its own thread while the owning thread shows, reads and clears
// the log, so every member is guarded by one mutex. Refresh requests to the owning thread are
// coalesced: however many entries a run adds, at most one refresh is queued at a time.
//
// A log can also stand for one file of a job run in front of the run's log: its entries go on
// to that log, held back (in order) until release() while the files before it are still
// being finished on other threads, so the run's log has each file's entries after those of
// the files before it.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quarlo {

class MainThreadDispatcher;

/// Entry levels of the job log. The numbers are the levels' stored form, kept as they are.
enum class LogLevel : std::int64_t {
  Info = 0,
  Warning = 1,
  Error = 2,
  LogNote = 3,  // about the log itself; never written to the file
};

/// What saveLogToFile does to the log file.
enum class LogFileSave {
  Truncate,  // empties it
  Append,    // appends the list's entries
};

struct LogEntry {
  LogLevel level = LogLevel::Info;
  std::string text;
  bool operator==(const LogEntry&) const = default;
};

class JobLog {
 public:
  /// Entries held in memory before they move to the log file.
  static constexpr std::size_t kMaxEntries = 1000;

  /// `documentsFolder` gives the folder that holds "Log"; an empty path means there is none.
  /// By default it is the application's data folder, asked for at every save.
  explicit JobLog(std::function<std::filesystem::path()> documentsFolder = {});
  /// A log whose entries go on to `target` (which must outlive it), held until release()
  /// when `holding`. It keeps nothing itself: only the adding calls are for it.
  JobLog(JobLog& target, bool holding);
  JobLog(const JobLog&) = delete;
  JobLog& operator=(const JobLog&) = delete;

  /// Where performAddToImportLog sends its refresh request, and what the refresh does
  /// (reloadLogTableView). Without a dispatcher no refresh is requested.
  void setReloadLogTableView(MainThreadDispatcher* dispatcher, std::function<void()> reload);
  /// Calls `observe` with every entry as it joins the list, on the thread that adds it and
  /// under the log's lock (so it must not call back into the log). For a caller that needs
  /// every entry of a run, which the list alone does not keep past its cap and the log file
  /// does not keep when another run shares it. Set before any run starts.
  void setEntryObserver(std::function<void(const LogEntry&)> observe);

  /// Adds an entry, folding a text equal to the last entry's into the repeat count; a
  /// missing text is ignored.
  void addToImportLog(LogLevel level, std::optional<std::string_view> text);
  /// addToImportLog, then asks the owning thread, without waiting, to refresh the log view.
  void performAddToImportLog(LogLevel level, std::optional<std::string_view> text);
  /// For a log in front of another: passes on the entries held so far, in order, and from
  /// now on each entry as it is added.
  void release();
  /// Appends one entry without the repeat check; at the cap the list moves to the file.
  void addEntryToPrepLog(LogLevel level, std::string_view text);
  /// Empties the log file (a job run's start), or appends the list's entries (not notes, not
  /// empty texts) to it. Returns true when it failed; the failure is added to the log.
  bool saveLogToFile(LogFileSave save);

  /// Empties the list (Clear Log). The repeat count and the flags stay.
  void clear();
  /// A copy of the entries in order (prepLogArray).
  std::vector<LogEntry> entries() const;
  /// The path of LastLog.txt, or an empty path when there is no documents folder.
  std::filesystem::path logFilePath() const;

  void clearAtLeastOneFlags();
  bool atLeastOneInfo() const;
  bool atLeastOneWarning() const;
  bool atLeastOneError() const;

 private:
  void addToImportLogLocked(LogLevel level, std::string_view text);
  void addEntryLocked(LogLevel level, std::string_view text);
  bool saveLocked(bool truncate, std::vector<LogEntry>& failures);
  void requestRefresh();
  // For a log in front of another: holds the entry or passes it on (under mutex_).
  void passOn(LogLevel level, std::string_view text, bool refresh);

  mutable std::mutex mutex_;
  std::function<std::filesystem::path()> documentsFolder_;
  std::vector<LogEntry> prepLogArray_;    // the entries, oldest first
  std::int64_t repeatCount_ = 0;          // texts suppressed since the last differing one
  bool atLeastOneInfo_ = false;
  bool atLeastOneWarning_ = false;
  bool atLeastOneError_ = false;

  MainThreadDispatcher* dispatcher_ = nullptr;  // set once, before any run starts
  std::function<void()> reload_;
  std::function<void(const LogEntry&)> observeEntry_;
  std::atomic<bool> refreshPending_{false};     // a refresh is queued and has not run yet

  JobLog* target_ = nullptr;  // set: the log the entries go on to
  bool holding_ = false;      // entries are held in prepLogArray_ until release()
};

}  // namespace quarlo
