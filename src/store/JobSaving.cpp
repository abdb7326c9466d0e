// Saving a job by name. The whole save, from looking the name up to the last operation
// record, is one immediate transaction on one connection: it takes the write lock before the
// look-up, so two programs saving one new name at once cannot both find it missing and add a
// job each, and a save that fails or is killed half-way leaves the store as it was before.
#include "store/DBInterface.h"

#include <sqlite3.h>

#include "model/ArgumentDefaults.h"
#include "model/Localized.h"
#include "store/DBConnection.h"

namespace quarlo {

namespace {

constexpr const char* kJobLookup = "select rowid, name, date_last_saved, flags from jobs where name = ?";

constexpr const char* kInsertOperation =
    "insert into operations (job_id, input_file_id, idx, code, intarg1, intarg2, intarg3, intarg4, "
    "intarg5, arg1, arg2, arg3, arg4, arg5) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";

constexpr RecordKey kIntegerKeys[] = {RecordKey::Code, RecordKey::IntArg1, RecordKey::IntArg2,
                                      RecordKey::IntArg3, RecordKey::IntArg4, RecordKey::IntArg5};
constexpr RecordKey kTextKeys[] = {RecordKey::Arg1, RecordKey::Arg2, RecordKey::Arg3, RecordKey::Arg4,
                                   RecordKey::Arg5};

/// The lookup record when the rows of kJobLookup hold exactly one job. Several jobs of one
/// name (possible after a rename) are no match: a save then adds one.
std::optional<JobLookupRecord> oneJobOf(const std::vector<std::string>& rows) {
  if (rows.size() != 4) return std::nullopt;
  return JobLookupRecord{rows[0], rows[1], rows[2], rows[3]};
}

/// One insert per record, `idx` counting from 0. Integer keys are stored by the shared
/// reading rule, so a text holding a number keeps its value; an absent key (or one without
/// integer value) stores the value it reads as, so that an Initial without encoding still
/// decodes UTF-8 and a Reformat Column without kind still reformats dates once restored,
/// except the absent keys no value stands for (storedAsAbsent), which store an empty text. Text
/// keys are stored as texts (Arg5 given as the number 2 stores "2"), an absent key as "".
void appendOperationInserts(std::vector<SqlStatement>& statements, std::int64_t jobID, std::int64_t fileID,
                            const std::vector<OperationRecord>& operations) {
  for (std::size_t i = 0; i < operations.size(); ++i) {
    SqlStatement insert{kInsertOperation, {jobID, fileID, static_cast<std::int64_t>(i)}};
    const OperationRecord& record = operations[i];
    for (RecordKey key : kIntegerKeys) {
      if (!record.intArgument(key) && storedAsAbsent(record.code(), key)) {
        insert.params.emplace_back(std::string());
      } else {
        insert.params.emplace_back(record.intValue(key, defaultIntArgument(record.code(), key)));
      }
    }
    for (RecordKey key : kTextKeys) insert.params.emplace_back(operations[i].textValue(key, ""));
    statements.push_back(std::move(insert));
  }
}

/// Runs the statements in order, stopping at the first failure.
int runAll(DBConnection& connection, const std::vector<SqlStatement>& statements) {
  int code = SQLITE_OK;
  for (std::size_t i = 0; code == SQLITE_OK && i < statements.size(); ++i)
    code = connection.run(statements[i], nullptr);
  return code;
}

}  // namespace

int DBInterface::getJobDictionary(std::optional<JobLookupRecord>& record, std::string_view jobName) {
  std::vector<std::string> rows;
  const int rc = getRows(&rows, {kJobLookup, {std::string(jobName)}});
  if (auto found = oneJobOf(rows)) record = std::move(found);
  return rc;
}

int DBInterface::saveJobNamed(std::string_view name, const std::vector<InputFileRecord>* inputFiles,
                              const std::vector<OperationRecord>* operations) {
  const std::string date = dbStringFromDate(now_ ? now_() : std::chrono::system_clock::now());
  return execute([&](DBConnection& connection) {
    // Immediate: the write lock is taken (waiting out the busy timeout) before the look-up.
    if (const int rc = connection.exec("begin immediate transaction"); rc != SQLITE_OK) return rc;
    std::vector<std::string> rows;
    if (const int rc = connection.run({kJobLookup, {std::string(name)}}, &rows); rc != SQLITE_OK) return rc;
    const std::optional<JobLookupRecord> found = oneJobOf(rows);

    const std::string kind = inputFiles ? "0" : "1";
    std::int64_t jobID;
    if (found) {
      const SqlStatement update{
          "update jobs set date_last_saved = ?, flags = flags | 8192, reserved = ? where rowid = ?",
          {date, kind, found->rowid}};
      if (connection.run(update, nullptr) != SQLITE_OK)
        return failSave(connection, -3, localized("Could not update the job in the db"));
      jobID = integerValueOfText(found->rowid).value_or(0);
    } else {
      const SqlStatement insert{
          "insert into jobs (name, date_last_saved, flags, reserved) values (?, ?, 8192, ?)",
          {std::string(name), date, kind}};
      if (connection.run(insert, nullptr) != SQLITE_OK)
        return failSave(connection, -3, localized("could not add the job to the db"));
      jobID = connection.lastInsertRowID();
    }

    std::vector<SqlStatement> batch{{"delete from input_file_settings where job_id = ?", {jobID}},
                                    {"delete from operations where job_id = ?", {jobID}}};
    if (!inputFiles) {
      // A clipboard job saved without its operations keeps the ones it had.
      if (!operations) return connection.exec("commit transaction");
      appendOperationInserts(batch, jobID, 0, *operations);
    } else if (const int rc = appendInputFiles(connection, batch, jobID, *inputFiles); rc != SQLITE_OK) {
      return rc;
    }
    if (const int rc = runAll(connection, batch); rc != SQLITE_OK) return rc;
    return connection.exec("commit transaction");
  });
}

int DBInterface::failSave(DBConnection& connection, int status, const std::string& text) {
  lastErrorMsg_ = connection.errorMessage();
  log(formatMessage("%s", {*lastErrorMsg_}));
  log(text);
  return status;
}

int DBInterface::appendInputFiles(DBConnection& connection, std::vector<SqlStatement>& batch, std::int64_t jobID,
                                  const std::vector<InputFileRecord>& inputFiles) {
  // Each path has one input_files row, shared by every job that holds the file; its name
  // stays the one saved first.
  std::vector<std::int64_t> fileIDs;
  int failed = SQLITE_OK;
  for (const InputFileRecord& file : inputFiles) {
    if (!file.filePath || !file.fileName) continue;
    std::vector<std::string> existing;
    if (const int rc = connection.run({"select rowid from input_files where file_path = ?", {*file.filePath}},
                                      &existing);
        rc != SQLITE_OK)
      return rc;
    if (const std::int64_t id = existing.empty() ? 0 : integerValueOfText(existing.front()).value_or(0); id > 0) {
      fileIDs.push_back(id);
      continue;
    }
    const SqlStatement insert{"insert into input_files (file_name, file_path) values (?, ?)",
                              {*file.fileName, *file.filePath}};
    if (connection.run(insert, nullptr) != SQLITE_OK) {
      failed = failSave(connection, -2, localized("Could not add the input files to the db"));
      break;
    }
    fileIDs.push_back(connection.lastInsertRowID());
  }
  if (inputFiles.empty() || fileIDs.size() < inputFiles.size()) {
    log(localizedFormat("Only %ld input files IDs, expected %ld",
                        {static_cast<std::int64_t>(fileIDs.size()), static_cast<std::int64_t>(inputFiles.size())}));
    return failed != SQLITE_OK ? failed : -2;
  }
  for (std::size_t i = 0; i < inputFiles.size(); ++i) {
    batch.push_back({"insert or replace into input_file_settings (job_id, input_file_id, display_order) "
                     "values (?, ?, ?)",
                     {jobID, fileIDs[i], static_cast<std::int64_t>(i + 1)}});
    batch.push_back({"delete from operations where job_id = ? and input_file_id = ?", {jobID, fileIDs[i]}});
    appendOperationInserts(batch, jobID, fileIDs[i], inputFiles[i].operations);
  }
  return SQLITE_OK;
}

}  // namespace quarlo
