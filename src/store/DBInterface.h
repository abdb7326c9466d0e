// DBInterface: the one way into the job store, quarlo.db in the application's data folder.
// It holds no connection between calls: every call opens the file, does its work on that one
// connection and closes it, so the desktop application and quarlo-cli can share the file
// (each waits for the other's lock through a busy timeout). Results are status codes: 0
// success, a positive SQLite result code, or -1, -2, -3 for the store's own failures; rows
// come back as one flat list of texts, row after row, NULL as the empty text.
//
// Diagnostics go to the log sink (standard error unless a caller sets another); nothing here
// is shown to the user. All calls are made from one thread; only `sharedInstance` may be
// reached from several at once.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/InputFileRecord.h"
#include "model/OperationRecord.h"
#include "store/SavedRecords.h"
#include "store/SqlStatement.h"

namespace quarlo {

class DBConnection;

class DBInterface {
 public:
  using Clock = std::function<std::chrono::system_clock::time_point()>;
  using LogSink = std::function<void(const std::string&)>;

  /// The process's single instance, for the file "quarlo.db", created on first use; two
  /// threads asking at once get the same instance.
  static DBInterface& sharedInstance();

  /// An instance for `databaseFile` in the application's data folder (read now, once).
  explicit DBInterface(std::string databaseFile);
  /// An instance for a given full path; nullopt makes every call fail with -1, as when no
  /// data folder can be found.
  DBInterface(std::string databaseFile, std::optional<std::filesystem::path> databaseFilePath);
  DBInterface(const DBInterface&) = delete;
  DBInterface& operator=(const DBInterface&) = delete;

  const std::string& databaseFile() const { return databaseFile_; }
  const std::optional<std::string>& databaseFilePath() const { return databaseFilePath_; }

  /// Where diagnostics go; by default each is written to standard error on a line of its own.
  void setLogSink(LogSink sink) { log_ = std::move(sink); }
  /// The clock that dates saves; the system clock unless a caller sets another.
  void setClock(Clock clock) { now_ = std::move(clock); }

  // ---- Access layer -------------------------------------------------------------------

  /// Runs SQL text without outside values (several statements separated by semicolons).
  /// On success lastRowID becomes the row id of this text's last insert (0 when none). A
  /// text that fails inside "begin transaction; ... commit transaction;" is rolled back.
  int execCommand(std::string_view sql);
  /// Runs the statements in order on one connection and stops at the first failure. With
  /// `transaction` they run between begin and commit, and a failure rolls them all back, so
  /// the batch takes effect whole or not at all. lastRowID as for the text form.
  int execCommand(const std::vector<SqlStatement>& statements, bool transaction);

  /// Appends every value of every result row to `rows` (NULL as the empty text). A null
  /// `rows` returns 0 without touching the database.
  int getRows(std::vector<std::string>* rows, const SqlStatement& query);
  /// Integer value of the first value of the result; -1 when the query failed or gave none.
  std::int32_t getNumberWithQuery(const SqlStatement& query);

  std::int64_t lastRowID() const { return lastRowID_; }
  void setLastRowID(std::int64_t rowID) { lastRowID_ = rowID; }
  /// The last error text: SQLite's message for the last statement that failed, or the
  /// store's own ("Invalid job ID"); "Unknown error" when none ever was.
  std::string lastErrorMessage() const;

  // ---- Text utilities -----------------------------------------------------------------

  /// The text with every apostrophe doubled, ready to stand between apostrophes in an SQL
  /// literal; absent gives the empty text; an integer is logged and given in decimal.
  static std::string dbStringFromString(const std::optional<RecordValue>& value);
  /// The date as "yyyy-MM-dd HH:mm:ss Z" in the user's locale and time zone; absent gives "".
  static std::string dbStringFromDate(std::optional<std::chrono::system_clock::time_point> date);
  /// The items joined by "," without spaces, each in double quotes when `doubleQuote`.
  static std::string commaSeparatedStringForStringArray(const std::vector<std::string>* items,
                                                        bool doubleQuote);
  /// `value` when first <= value < last, else `first`.
  static std::int64_t validType(std::int64_t value, std::int64_t first, std::int64_t last);
  static std::int64_t validOutputFileType(std::int64_t value) { return validType(value, 1, 4); }
  static std::int64_t validOutputFileWriteMode(std::int64_t value) { return validType(value, 1, 4); }
  static std::int64_t validOutputFileLineEndings(std::int64_t value) { return validType(value, 1, 4); }

  // ---- Job store ----------------------------------------------------------------------

  /// Creates the tables and indexes when missing. A database that cannot be read (not a
  /// database, locked, unreadable) returns that failure, so the launch can say so.
  int setupDatabase();

  /// Looks the name up (compared exactly); `record` is set when exactly one job has it.
  int getJobDictionary(std::optional<JobLookupRecord>& record, std::string_view jobName);

  /// Saves a file job (`inputFiles` given) or a clipboard job (`inputFiles` null, the grid's
  /// `operations` given) under `name`, over the one job of that name when there is one.
  /// -3: the job row could not be written; -2: not every input file got an id. The whole save
  /// is one immediate transaction (the write lock is taken before the name is looked up), so
  /// two saves of one new name make one job, and a failure leaves the store as it was.
  int saveJobNamed(std::string_view name, const std::vector<InputFileRecord>* inputFiles,
                   const std::vector<OperationRecord>* operations);

  /// Renames the job; a null `name` sets the last error "Invalid job ID" and returns -1.
  /// `newJob` has no effect.
  int updatePreviousJobs(std::string_view jobID, const std::optional<std::string>& name, bool newJob);

  /// Deletes the jobs with everything that belongs to them, and the input_files rows no job
  /// uses any more, in one transaction. An empty list returns 0. `newJob` has no effect.
  int deleteJobSettings(const std::vector<std::string>& jobIDs, bool newJob);

  /// Appends the previous jobs list (5 texts per job, see kPreviousJobStride), newest date
  /// first, 200 jobs at most. Search type 2: dates at or after `searchString`; any other:
  /// names containing it (LIKE, so % and _ are wildcards). An empty text lists all.
  int getPreviousJobs(std::vector<std::string>& rows, int searchType, std::string_view searchString);

  /// Appends one saved file record per file entry of the job, in display order; stops at
  /// the first entry whose columns cannot be read. Returns the status of the entry query.
  int getInputFileSettings(std::vector<SavedFileRecord>& records, std::string_view jobID);
  /// Builds one saved file record from the 12 texts of `rows` from `index` on and reads its
  /// column records; returns the status of the column query.
  int getInputFileSettings(SavedFileRecord& record, std::string_view jobID,
                           const std::vector<std::string>& rows, std::size_t index);

  /// Appends the operation records of the job's file with this path, or of the clipboard job
  /// when `inputFilePath` is null, in list order. Every key is present: Code and IntArg1..5 as
  /// integers, Arg1..5 as the stored texts.
  int getOperations(std::vector<OperationRecord>& records, std::string_view jobID,
                    const std::optional<std::string>& inputFilePath);

  /// Reads the job row's settings; `record` is set when the job exists.
  int getJobSettings(std::optional<JobSettingsRecord>& record, std::string_view jobID);

 private:
  void log(const std::string& text) const;
  /// Opens the file, runs `work`, and on failure keeps and logs SQLite's message and rolls
  /// back what is open; a negative status of the store's own (logged by `work`) rolls back
  /// too. The connection is closed on return.
  int execute(const std::function<int(DBConnection&)>& work);
  /// Keeps and logs SQLite's message, then logs `text`; returns `status`.
  int failSave(DBConnection& connection, int status, const std::string& text);
  /// Finds or adds the input_files row of every file, then appends the file entries and
  /// operation inserts of the job to `batch`; -2 (logged) when not every file got an id.
  int appendInputFiles(DBConnection& connection, std::vector<SqlStatement>& batch, std::int64_t jobID,
                       const std::vector<InputFileRecord>& inputFiles);

  std::string databaseFile_;
  std::optional<std::string> databaseFilePath_;
  std::int64_t lastRowID_ = 0;
  std::optional<std::string> lastErrorMsg_;
  LogSink log_;
  Clock now_;
};

}  // namespace quarlo
