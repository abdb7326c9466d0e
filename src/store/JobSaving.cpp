// Saving a job by name: the job row first, on its own, then the job's files and operation
// records replaced in one transaction, so that a failure there leaves the job's previous
// files and operations as they were.
#include "store/DBInterface.h"

#include <sqlite3.h>

#include "model/ArgumentDefaults.h"
#include "model/Localized.h"

namespace quarlo {

namespace {

constexpr const char* kInsertOperation =
    "insert into operations (job_id, input_file_id, idx, code, intarg1, intarg2, intarg3, intarg4, "
    "intarg5, arg1, arg2, arg3, arg4, arg5) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";

constexpr RecordKey kIntegerKeys[] = {RecordKey::Code, RecordKey::IntArg1, RecordKey::IntArg2,
                                      RecordKey::IntArg3, RecordKey::IntArg4, RecordKey::IntArg5};
constexpr RecordKey kTextKeys[] = {RecordKey::Arg1, RecordKey::Arg2, RecordKey::Arg3, RecordKey::Arg4,
                                   RecordKey::Arg5};

/// One insert per record, `idx` counting from 0. Integer keys are stored by the shared
/// reading rule, so a text holding a number keeps its value; an absent key (or one without
/// integer value) stores the value it reads as, so that an Initial without encoding still
/// decodes UTF-8 and a Reformat Column without kind still reformats dates once restored. Text
/// keys are stored as texts (Arg5 given as the number 2 stores "2"), an absent key as "".
void appendOperationInserts(std::vector<SqlStatement>& statements, std::int64_t jobID, std::int64_t fileID,
                            const std::vector<OperationRecord>& operations) {
  for (std::size_t i = 0; i < operations.size(); ++i) {
    SqlStatement insert{kInsertOperation, {jobID, fileID, static_cast<std::int64_t>(i)}};
    const OperationRecord& record = operations[i];
    for (RecordKey key : kIntegerKeys)
      insert.params.emplace_back(record.intValue(key, defaultIntArgument(record.code(), key)));
    for (RecordKey key : kTextKeys) insert.params.emplace_back(operations[i].textValue(key, ""));
    statements.push_back(std::move(insert));
  }
}

}  // namespace

int DBInterface::getJobDictionary(std::optional<JobLookupRecord>& record, std::string_view jobName) {
  std::vector<std::string> rows;
  const int rc = getRows(&rows, {"select rowid, name, date_last_saved, flags from jobs where name = ?",
                                 {std::string(jobName)}});
  // Several jobs of one name (possible after a rename) are no match: a save then adds one.
  if (rows.size() == 4) record = JobLookupRecord{rows[0], rows[1], rows[2], rows[3]};
  return rc;
}

int DBInterface::saveJobNamed(std::string_view name, const std::vector<InputFileRecord>* inputFiles,
                              const std::vector<OperationRecord>* operations) {
  std::optional<JobLookupRecord> found;
  if (const int rc = getJobDictionary(found, name); rc != SQLITE_OK) return rc;

  const std::string date = dbStringFromDate(now_ ? now_() : std::chrono::system_clock::now());
  const std::string kind = inputFiles ? "0" : "1";
  std::int64_t jobID;
  if (found) {
    const SqlStatement update{
        "update jobs set date_last_saved = ?, flags = flags | 8192, reserved = ? where rowid = ?",
        {date, kind, found->rowid}};
    if (execCommand({update}, false) != SQLITE_OK) {
      log(localized("Could not update the job in the db"));
      return -3;
    }
    jobID = integerValueOfText(found->rowid).value_or(0);
  } else {
    const SqlStatement insert{
        "insert into jobs (name, date_last_saved, flags, reserved) values (?, ?, 8192, ?)",
        {std::string(name), date, kind}};
    if (execCommand({insert}, false) != SQLITE_OK) {
      log(localized("could not add the job to the db"));
      return -3;
    }
    jobID = lastRowID_;
  }

  if (!inputFiles) return operations ? saveOperations(jobID, *operations) : 0;
  return saveInputFiles(jobID, *inputFiles);
}

int DBInterface::saveOperations(std::int64_t jobID, const std::vector<OperationRecord>& operations) {
  std::vector<SqlStatement> batch{{"delete from input_file_settings where job_id = ?", {jobID}},
                                  {"delete from operations where job_id = ?", {jobID}}};
  appendOperationInserts(batch, jobID, 0, operations);
  return execCommand(batch, true);
}

int DBInterface::saveInputFiles(std::int64_t jobID, const std::vector<InputFileRecord>& inputFiles) {
  // Each path has one input_files row, shared by every job that holds the file; its name
  // stays the one saved first.
  std::vector<std::int64_t> fileIDs;
  for (const InputFileRecord& file : inputFiles) {
    if (!file.filePath || !file.fileName) continue;
    const std::int32_t existing =
        getNumberWithQuery({"select rowid from input_files where file_path = ?", {*file.filePath}});
    if (existing > 0) {
      fileIDs.push_back(existing);
      continue;
    }
    const SqlStatement insert{"insert into input_files (file_name, file_path) values (?, ?)",
                              {*file.fileName, *file.filePath}};
    if (execCommand({insert}, false) != SQLITE_OK) {
      log(localized("Could not add the input files to the db"));
      break;
    }
    fileIDs.push_back(lastRowID_);
  }
  if (inputFiles.empty() || fileIDs.size() < inputFiles.size()) {
    log(localizedFormat("Only %ld input files IDs, expected %ld",
                        {static_cast<std::int64_t>(fileIDs.size()), static_cast<std::int64_t>(inputFiles.size())}));
    return -2;
  }

  std::vector<SqlStatement> batch{{"delete from input_file_settings where job_id = ?", {jobID}},
                                  {"delete from operations where job_id = ?", {jobID}}};
  for (std::size_t i = 0; i < inputFiles.size(); ++i) {
    batch.push_back({"insert or replace into input_file_settings (job_id, input_file_id, display_order) "
                     "values (?, ?, ?)",
                     {jobID, fileIDs[i], static_cast<std::int64_t>(i + 1)}});
    batch.push_back({"delete from operations where job_id = ? and input_file_id = ?", {jobID, fileIDs[i]}});
    appendOperationInserts(batch, jobID, fileIDs[i], inputFiles[i].operations);
  }
  return execCommand(batch, true);
}

}  // namespace quarlo
