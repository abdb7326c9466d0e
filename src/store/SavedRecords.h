// The records the job store reads back: the job lookup record, the saved file record with its
// saved column records, and the job settings record. Every field is always present: where a
// row stored nothing the field holds the schema's default (0 or the empty text), which is
// also what a saved row holds when the saving side had no value. Also the two derived facts
// of a listed job, read from its `flags` and `reserved` texts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quarlo {

/// The one job of a name, as the save looks it up. All values are the stored texts.
struct JobLookupRecord {
  std::string rowid;
  std::string name;
  std::string lastSaveDate;  // date_last_saved
  std::string flags;
  bool operator==(const JobLookupRecord&) const = default;
};

/// Per-column settings of a file entry, written by an earlier layout of the store.
struct SavedColumnRecord {
  std::int64_t columnIndex = 0;
  std::string replace1Regex;
  std::string replace1With;
  std::string trimReplace2Regex;  // replace2_regex
  std::string trimReplace2With;   // replace2_with
  std::int64_t convertIntoType = 0;
  std::int64_t dateFormat = 0;
  std::int64_t timeFormat = 0;
  std::int64_t dateTimeDateFormat = 0;
  std::int64_t dateTimeTimeFormat = 0;
  std::int64_t numberOfDigitsToRight = 0;
  std::string columnDescriptor;
  // Bits of the column row's flags.
  bool trimWhitespace = false;  // 1
  bool replace1 = false;        // 2
  bool replace1CS = false;      // 4
  bool replace2 = false;        // 8
  bool replace2CS = false;      // 16
  bool convertInto = false;     // 32
  bool excluded = false;        // 64
  bool blank = false;           // 128
  bool operator==(const SavedColumnRecord&) const = default;
};

/// One file entry of a saved file job.
struct SavedFileRecord {
  std::string inputFileSettingsID;  // rowid of the input_file_settings row
  std::string jobID;
  std::string inputFileID;
  std::string fileName;
  std::string filePath;
  std::int64_t displayOrder = 0;
  std::int64_t fileType = 0;
  std::int64_t fileEncoding = 0;
  std::string lineNumbersToSkip;
  std::string containRegex;
  std::string inputFileCSVSeparator;  // reserved of the input_file_settings row
  // Bits of the entry's flags.
  bool skipBlankLines = false;             // 1
  bool skipLineNumbers = false;            // 2
  bool skipLinesThatContain = false;       // 8
  bool containRegexCS = false;             // 32
  bool dontTrimWhitespaceFromEOL = false;  // 64
  /// Set (possibly empty) only when the entry's column query succeeded.
  std::optional<std::vector<SavedColumnRecord>> columns;  // ColumnsKey
  bool operator==(const SavedFileRecord&) const = default;
};

/// The settings columns of a job row, written by an earlier layout of the store.
struct JobSettingsRecord {
  std::string lastSaveDate;
  std::int64_t lastOutputFileType = 1;       // always 1 to 3
  std::int64_t lastOutputFileWriteMode = 1;  // always 1 to 3
  std::int64_t lastOutputFileLineEndings = 1;  // always 1 to 3
  std::string overallContainRegex;
  std::string overallAddMissingColumnsString;
  std::string overallInvalidColumnString;
  std::string overallLineNumbersToSkip;
  std::string overallOutputFileNameString;
  std::string overallJobNameString;
  std::string outputFileCSVSeparator;  // reserved
  // Bits 0 to 11 of the job's flags.
  bool overallTrimWhitespace = false;        // 1
  bool overallAddMissingColumns = false;     // 2
  bool overallInvalidColumn = false;         // 4
  bool overallSkipBlankLines = false;        // 8
  bool overallSkipLineNumbers = false;       // 16
  bool overallSkipLinesThatContain = false;  // 64
  bool overallContainRegexCS = false;        // 256
  bool overallSameFileName = false;          // 512
  bool overallSeparateOutputFiles = false;   // 1024
  bool overallOutputFileName = false;        // 2048
  bool operator==(const JobSettingsRecord&) const = default;
};

/// Bits of the jobs table's flags that mark a job holding operation records: 4096 is
/// accepted when reading, 8192 is set by every save.
inline constexpr std::int64_t kJobFlagOperationsRead = 4096;
inline constexpr std::int64_t kJobFlagOperations = 8192;

/// Texts per job in the previous jobs list: rowid, date_last_saved, name, flags, reserved.
inline constexpr std::size_t kPreviousJobStride = 5;

/// True when a job with this flags text holds operation records (bit 12 or 13).
bool jobHoldsOperations(std::string_view flags);
/// True when a job with these texts is a clipboard job: bit 13 set and reserved reads as 1.
bool isClipboardJob(std::string_view flags, std::string_view reserved);

}  // namespace quarlo
