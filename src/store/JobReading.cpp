// Reading a saved job back: its file entries with their column settings, the operation
// records of one file (or of a clipboard job), and the job row's settings. Rows written by an
// earlier layout of the store (settings columns filled, no operation records) read back the
// same way. Values are texts in SQLite's text form; integer fields take the integer value of
// their text, 0 when it has none.
#include "store/DBInterface.h"

#include <sqlite3.h>

namespace quarlo {

namespace {

// Each stride is the number of columns in the matching select list below. getRows hands back one
// flat vector of texts, so a column added to a query needs its stride and the fixed offsets
// changed with it; otherwise every row after the first is read shifted.
constexpr std::size_t kFileEntryStride = 12;
constexpr std::size_t kColumnStride = 13;
constexpr std::size_t kOperationStride = 14;

std::int64_t integerOf(const std::string& text) { return integerValueOfText(text).value_or(0); }

bool bit(std::int64_t flags, std::int64_t mask) { return (flags & mask) == mask; }

// Reads rows[at] to rows[at + 12] without a bounds check; the caller's loop has to make sure that
// a whole row of 13 texts starts at `at`.
SavedColumnRecord columnRecordAt(const std::vector<std::string>& rows, std::size_t at) {
  SavedColumnRecord column;
  column.columnIndex = integerOf(rows[at]);
  column.replace1Regex = rows[at + 1];
  column.replace1With = rows[at + 2];
  column.trimReplace2Regex = rows[at + 3];
  column.trimReplace2With = rows[at + 4];
  column.convertIntoType = integerOf(rows[at + 5]);
  column.dateFormat = integerOf(rows[at + 6]);
  column.timeFormat = integerOf(rows[at + 7]);
  column.dateTimeDateFormat = integerOf(rows[at + 8]);
  column.dateTimeTimeFormat = integerOf(rows[at + 9]);
  column.numberOfDigitsToRight = integerOf(rows[at + 10]);
  column.columnDescriptor = rows[at + 11];
  // One integer packs the eight switches, one bit each. For example, 34 is 32 + 2, so replace1 and
  // convertInto come out true and the other six false.
  const std::int64_t flags = integerOf(rows[at + 12]);
  column.trimWhitespace = bit(flags, 1);
  column.replace1 = bit(flags, 2);
  column.replace1CS = bit(flags, 4);
  column.replace2 = bit(flags, 8);
  column.replace2CS = bit(flags, 16);
  column.convertInto = bit(flags, 32);
  column.excluded = bit(flags, 64);
  column.blank = bit(flags, 128);
  return column;
}

// Turns one row written by appendOperationInserts back into a record. The offset 3 + k skips the
// placing values: k = 0 reads the code at at + 3, k = 5 reads IntArg5 at at + 8, and k = 6 reads
// Arg1 at at + 9.
OperationRecord operationRecordAt(const std::vector<std::string>& rows, std::size_t at) {
  // The first three values (job_id, input_file_id, idx) only place the row.
  constexpr RecordKey kKeys[] = {RecordKey::Code, RecordKey::IntArg1, RecordKey::IntArg2, RecordKey::IntArg3,
                                 RecordKey::IntArg4, RecordKey::IntArg5, RecordKey::Arg1, RecordKey::Arg2,
                                 RecordKey::Arg3, RecordKey::Arg4, RecordKey::Arg5};
  OperationRecord record;
  for (std::size_t k = 0; k < 6; ++k) {
    // An empty text is an argument stored as absent (storedAsAbsent); every other integer
    // column holds a number.
    const std::string& text = rows[at + 3 + k];
    // Skipping leaves the key unset, which is not the same as setting it to 0. The code at k = 0
    // is exempt, so the record gets one in any case.
    if (k > 0 && text.empty()) continue;
    record.set(kKeys[k], integerOf(text));
  }
  // Text keys are set even when empty. Saving stores an absent text as "", so after a round trip
  // it is present and empty rather than absent.
  for (std::size_t k = 6; k < 11; ++k) record.set(kKeys[k], rows[at + 3 + k]);
  return record;
}

}  // namespace

// Appends to `records` without clearing it, in display order. Each row is decoded by the overload
// below, which runs a second query for that file's columns.
int DBInterface::getInputFileSettings(std::vector<SavedFileRecord>& records, std::string_view jobID) {
  std::vector<std::string> rows;
  const int rc = getRows(
      &rows, {"select s.rowid, s.job_id, s.input_file_id, f.file_name, f.file_path, s.display_order, "
              "s.file_type, s.file_encoding, s.line_numbers_to_skip, s.contain_regex, s.flags, s.reserved "
              "from input_file_settings s join input_files f on s.input_file_id = f.rowid "
              "where s.job_id = ? order by s.display_order",
              {std::string(jobID)}});
  // Only whole rows are decoded: with 24 texts the loop runs at 0 and 12 and then stops, and with
  // none it does not run.
  for (std::size_t at = 0; at + kFileEntryStride <= rows.size(); at += kFileEntryStride) {
    SavedFileRecord record;
    if (getInputFileSettings(record, jobID, rows, at) != SQLITE_OK) break;
    records.push_back(std::move(record));
  }
  return rc;
}

// `index` is the position of the entry's first text, not the entry's number, so the second entry
// starts at 12. An entry that does not fit returns -1 with the record untouched. The job id comes
// from the row itself, which is why the parameter has no name.
int DBInterface::getInputFileSettings(SavedFileRecord& record, std::string_view,
                                      const std::vector<std::string>& rows, std::size_t index) {
  if (index + kFileEntryStride > rows.size()) return -1;
  const std::string* entry = rows.data() + index;
  record.inputFileSettingsID = entry[0];
  record.jobID = entry[1];
  record.inputFileID = entry[2];
  record.fileName = entry[3];
  record.filePath = entry[4];
  record.displayOrder = integerOf(entry[5]);
  record.fileType = integerOf(entry[6]);
  record.fileEncoding = integerOf(entry[7]);
  record.lineNumbersToSkip = entry[8];
  record.containRegex = entry[9];
  // These masks belong to file entries only; the job row's flags use other values for similar
  // switches. Here 35 is 32 + 2 + 1: containRegexCS, skipLineNumbers and skipBlankLines.
  const std::int64_t flags = integerOf(entry[10]);
  record.skipBlankLines = bit(flags, 1);
  record.skipLineNumbers = bit(flags, 2);
  record.skipLinesThatContain = bit(flags, 8);
  record.containRegexCS = bit(flags, 32);
  record.dontTrimWhitespaceFromEOL = bit(flags, 64);
  record.inputFileCSVSeparator = entry[11];

  std::vector<std::string> columns;
  const int rc = getRows(
      &columns, {"select column_index, replace1_regex, replace1_with, replace2_regex, replace2_with, "
                 "convert_into_type, date_format, time_format, date_time_date_format, date_time_time_format, "
                 "number_of_digits_to_right, descriptor, flags from input_file_column_settings "
                 "where job_id = ? and input_file_id = ? order by output_column_index",
                 {record.jobID, record.inputFileID}});
  // On failure the file's own fields are already filled in, but the column list is left as it was.
  if (rc != SQLITE_OK) return rc;
  // Creates the list even when no rows came back, so a file without column settings gets an empty
  // list rather than an absent one.
  record.columns.emplace();
  // The list follows output_column_index, which is not kept in the record; the position in the
  // list is all that carries the output order, so it must not be re-sorted.
  for (std::size_t at = 0; at + kColumnStride <= columns.size(); at += kColumnStride)
    record.columns->push_back(columnRecordAt(columns, at));
  return rc;
}

// Appends the records of one file, or of the clipboard job when no path is given. A path that the
// job does not hold matches no rows and adds nothing.
int DBInterface::getOperations(std::vector<OperationRecord>& records, std::string_view jobID,
                               const std::optional<std::string>& inputFilePath) {
  SqlStatement query{"select job_id, input_file_id, idx, code, intarg1, intarg2, intarg3, intarg4, intarg5, "
                     "arg1, arg2, arg3, arg4, arg5 from operations where job_id = ? and ",
                     {std::string(jobID)}};
  if (inputFilePath) {
    query.sql += "input_file_id in (select s.input_file_id from input_file_settings s join input_files f "
                 "on s.input_file_id = f.rowid where s.job_id = ? and f.file_path = ?)";
    // The job id is bound a second time because the subquery has its own placeholder for it.
    // Parameters are matched by position: job id, job id, path.
    query.params.emplace_back(std::string(jobID));
    query.params.emplace_back(*inputFilePath);
  } else {
    // saveJobNamed stores a clipboard job's operations under file id 0, while file entries get ids
    // above 0.
    query.sql += "input_file_id = 0";
  }
  // idx counts from 0 in the order the operations were saved, so this restores their sequence.
  query.sql += " order by idx";
  std::vector<std::string> rows;
  const int rc = getRows(&rows, query);
  for (std::size_t at = 0; at + kOperationStride <= rows.size(); at += kOperationStride)
    records.push_back(operationRecordAt(rows, at));
  return rc;
}

int DBInterface::getJobSettings(std::optional<JobSettingsRecord>& record, std::string_view jobID) {
  std::vector<std::string> rows;
  const int rc = getRows(
      &rows, {"select rowid, date_last_saved, output_file_type, output_file_write_mode, output_file_line_endings, "
              "contain_regex, add_missing_columns_string, invalid_column_string, line_numbers_to_skip, "
              "output_file_name, name, flags, reserved from jobs where rowid = ?",
              {std::string(jobID)}});
  // A rowid matches at most one job, so the result is either 13 texts or none. With none, `record`
  // keeps what it held and the query's code is returned; a caller must look at `record` to learn
  // whether the job was found.
  if (rows.size() != 13) return rc;
  JobSettingsRecord settings;
  settings.lastSaveDate = rows[1];
  settings.lastOutputFileType = validOutputFileType(integerOf(rows[2]));
  settings.lastOutputFileWriteMode = validOutputFileWriteMode(integerOf(rows[3]));
  settings.lastOutputFileLineEndings = validOutputFileLineEndings(integerOf(rows[4]));
  settings.overallContainRegex = rows[5];
  settings.overallAddMissingColumnsString = rows[6];
  settings.overallInvalidColumnString = rows[7];
  settings.overallLineNumbersToSkip = rows[8];
  settings.overallOutputFileNameString = rows[9];
  settings.overallJobNameString = rows[10];
  // Saving sets 8192 in this column, a bit that no field here takes. For example, 8201 is 8192 + 8
  // + 1 and gives overallSkipBlankLines and overallTrimWhitespace.
  const std::int64_t flags = integerOf(rows[11]);
  settings.overallTrimWhitespace = bit(flags, 1);
  settings.overallAddMissingColumns = bit(flags, 2);
  settings.overallInvalidColumn = bit(flags, 4);
  settings.overallSkipBlankLines = bit(flags, 8);
  settings.overallSkipLineNumbers = bit(flags, 16);
  settings.overallSkipLinesThatContain = bit(flags, 64);
  settings.overallContainRegexCS = bit(flags, 256);
  settings.overallSameFileName = bit(flags, 512);
  settings.overallSeparateOutputFiles = bit(flags, 1024);
  settings.overallOutputFileName = bit(flags, 2048);
  settings.outputFileCSVSeparator = rows[12];
  record = settings;
  return rc;
}

}  // namespace quarlo
