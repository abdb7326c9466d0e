// Listing, searching, reading back, renaming and deleting saved jobs, including a job whose
// rows were written by an earlier layout of the store.
#include <gtest/gtest.h>

#include "support/StoreTestSupport.h"

namespace quarlo::test {
namespace {

using K = RecordKey;
using Texts = std::vector<std::string>;

// Exercises the read, rename and delete side of the store by calling it and comparing either its
// results or the rows left in the tables. Rows come from two sources: saveJobNamed for jobs in the
// present layout, and raw SQL where a test needs dates, flags or old columns that a plain save
// would not write. The tests rely on rowids counting up from 1 in insertion order, so the literal
// job IDs "1", "2" and "3" follow the order of the saves. The list arrives as one flat vector of
// texts, which listedNames reduces to the names.
class JobQueriesTest : public StoreTest {
 protected:
  /// Names of the listed jobs, in list order.
  Texts listedNames(int searchType, const std::string& search) {
    Texts rows;
    EXPECT_EQ(store->getPreviousJobs(rows, searchType, search), 0);
    Texts names;
    // The bound is tested on the whole stride, so an incomplete last row is never indexed. Within
    // a row the offsets are 0 job ID, 1 date, 2 name, 3 flags and 4 reserved.
    for (std::size_t at = 0; at + kPreviousJobStride <= rows.size(); at += kPreviousJobStride)
      names.push_back(rows[at + 2]);
    return names;
  }
};

TEST_F(JobQueriesTest, ListIsNewestFirstAndCappedAt200) {
  // Planted in one batch: 205 jobs whose date texts run backwards against their rowids.
  std::string insert = "begin; ";
  for (int i = 0; i < 205; ++i) {
    // Counts backwards: i = 0 gives 204, so day 21 and minute 4, while i = 204 gives day 1 and
    // minute 0. Rowid 1 is therefore the newest job and rowid 205 the oldest, which tells sorting
    // by date apart from sorting by rowid.
    const int day = 1 + (204 - i) / 10, minute = (204 - i) % 10;
    char date[40];
    std::snprintf(date, sizeof date, "2018-06-%02d 10:%02d:00 -0400", day, minute);
    insert += "insert into jobs (name, date_last_saved, flags) values ('job " + std::to_string(i) + "', '" +
              date + "', 8192); ";
  }
  raw(insert + "commit;");
  Texts rows;
  ASSERT_EQ(store->getPreviousJobs(rows, 0, ""), 0);
  // 200 rows of 5 texts. This has to be an ASSERT, because the lines below index up to rows[995].
  ASSERT_EQ(rows.size(), 1000u);
  EXPECT_EQ((Texts{rows.begin(), rows.begin() + 5}), (Texts{"1", "2018-06-21 10:04:00 -0400", "job 0", "8192", ""}));
  EXPECT_EQ(rows[995], "200");  // the five oldest are left out
  // Starts at the second row: at - 4 is the date of the row before, at + 1 the date of this one.
  // Comparing them as text is enough because the planted dates have one fixed-width form and one
  // UTC offset.
  for (std::size_t at = kPreviousJobStride; at < rows.size(); at += kPreviousJobStride)
    EXPECT_GE(rows[at - 4], rows[at + 1]);
}

TEST_F(JobQueriesTest, SearchByNameAndByDate) {
  const char* names[] = {"Sales 100%", "sales2018", "Payroll_A", "PayrollXA", "O'Brien"};
  for (const char* name : names) ASSERT_EQ(store->saveJobNamed(name, nullptr, nullptr), 0);
  // Puts the first two jobs one second either side of midnight, to pin the lower bound of the date
  // search. Their order in the list stays as it was.
  raw("update jobs set date_last_saved = '2018-05-29 23:59:59 -0400' where rowid = 1");
  raw("update jobs set date_last_saved = '2018-05-30 00:00:00 -0400' where rowid = 2");
  // Types 0, 1 and 3 match the search text anywhere in the name; type 2 takes it as the earliest
  // date to list. "2018-05-30" is a prefix of "2018-05-30 00:00:00 -0400" and so sorts before it,
  // which lets that job in, while 23:59:59 of the 29th stays out.
  struct Case {
    int type;
    const char* search;
    Texts expected;
  } cases[] = {
      {0, "", {"O'Brien", "PayrollXA", "Payroll_A", "sales2018", "Sales 100%"}},
      {0, "SALES", {"sales2018", "Sales 100%"}},          // LIKE ignores ASCII case
      {3, "%", {"O'Brien", "PayrollXA", "Payroll_A", "sales2018", "Sales 100%"}},  // typed % is a wildcard
      {1, "s%8", {"sales2018"}},
      {0, "l_A", {"PayrollXA", "Payroll_A"}},             // and so is _
      {0, "'Br", {"O'Brien"}},
      {0, "'; drop table jobs; --", {}},
      {2, "2018-05-30", {"O'Brien", "PayrollXA", "Payroll_A", "sales2018"}},  // the whole day and after
      {2, "2018-05-30 14:02:13", {"O'Brien", "PayrollXA", "Payroll_A"}},  // a prefix sorts first
  };
  for (const Case& c : cases) EXPECT_EQ(listedNames(c.type, c.search), c.expected) << c.type << " " << c.search;
}

TEST_F(JobQueriesTest, JobWrittenByAnEarlierLayoutReadsBack) {
  // The settings row of b.csv is inserted first, so a.csv has settings rowid 2 but display order
  // 1. Reading back must follow the display order, not the rowids.
  raw("insert into jobs (name, date_last_saved, output_file_type, output_file_write_mode, "
      "output_file_line_endings, contain_regex, line_numbers_to_skip, output_file_name, flags, reserved) "
      "values ('old', '2015-02-03 04:05:06 -0500', 2, 7, 3, '^#', '1-3', 'out.txt', 2057, ';');"
      "insert into input_files (file_name, file_path) values ('a.csv', '/old/a.csv'), ('b.csv', null);"
      "insert into input_file_settings (job_id, input_file_id, display_order, file_type, file_encoding, "
      "line_numbers_to_skip, contain_regex, flags, reserved) values "
      "(1, 2, 2, 1, 12, '', '', 64, ''), (1, 1, 1, 2, 4, '1, 2', 'x+', 43, ',');"
      "insert into input_file_column_settings (job_id, input_file_id, column_index, output_column_index, "
      "replace1_regex, replace2_with, convert_into_type, number_of_digits_to_right, descriptor, flags) values "
      "(1, 1, 4, 0, 'a', 'b', 5, 2, 'Amount', 161), (1, 1, 0, 1, '', '', 0, 0, 'Name', 0);");
  std::vector<std::string> jobs;
  ASSERT_EQ(store->getPreviousJobs(jobs, 0, ""), 0);
  // The flags text is "2057", which lacks the 8192 that saves with operations put into the job
  // row.
  EXPECT_FALSE(jobHoldsOperations(jobs[3]));

  std::vector<SavedFileRecord> files;
  ASSERT_EQ(store->getInputFileSettings(files, "1"), 0);
  ASSERT_EQ(files.size(), 2u);
  SavedFileRecord first;
  first.inputFileSettingsID = "2";
  first.jobID = "1";
  first.inputFileID = "1";
  first.fileName = "a.csv";
  first.filePath = "/old/a.csv";
  first.displayOrder = 1;
  first.fileType = 2;
  first.fileEncoding = 4;
  first.lineNumbersToSkip = "1, 2";
  first.containRegex = "x+";
  // In these old rows the reserved column carries the separator; the job row does the same with
  // ';' for the output file.
  first.inputFileCSVSeparator = ",";
  // Flags 43 = 32 + 8 + 2 + 1: four bits for these four settings.
  first.skipBlankLines = first.skipLineNumbers = first.skipLinesThatContain = first.containRegexCS = true;
  SavedColumnRecord amount;
  amount.columnIndex = 4;
  amount.replace1Regex = "a";
  amount.trimReplace2With = "b";
  amount.convertIntoType = 5;
  amount.numberOfDigitsToRight = 2;
  amount.columnDescriptor = "Amount";
  // Flags 161 = 128 + 32 + 1, again one bit for each setting named here.
  amount.trimWhitespace = amount.convertInto = amount.blank = true;
  SavedColumnRecord name;
  name.columnDescriptor = "Name";
  // Amount comes first although its column_index is 4 and that of Name is 0, so the columns must
  // not be sorted by column_index.
  first.columns = std::vector<SavedColumnRecord>{amount, name};
  EXPECT_EQ(files[0], first);
  EXPECT_EQ(files[1].filePath, "");  // a NULL path reads as the empty text
  EXPECT_TRUE(files[1].dontTrimWhitespaceFromEOL);
  EXPECT_EQ(files[1].columns, std::vector<SavedColumnRecord>{});

  std::vector<OperationRecord> operations;
  // A job without operation rows is no error: the call returns 0 and leaves the vector empty.
  EXPECT_EQ(store->getOperations(operations, "1", std::string("/old/a.csv")), 0);
  EXPECT_TRUE(operations.empty());

  std::optional<JobSettingsRecord> settings;
  ASSERT_EQ(store->getJobSettings(settings, "1"), 0);
  ASSERT_TRUE(settings);
  EXPECT_EQ(settings->lastSaveDate, "2015-02-03 04:05:06 -0500");
  EXPECT_EQ(settings->lastOutputFileType, 2);
  EXPECT_EQ(settings->lastOutputFileWriteMode, 1);  // 7 is out of range
  EXPECT_EQ(settings->lastOutputFileLineEndings, 3);
  EXPECT_EQ(settings->overallContainRegex, "^#");
  EXPECT_EQ(settings->overallOutputFileNameString, "out.txt");
  EXPECT_EQ(settings->overallJobNameString, "old");
  EXPECT_EQ(settings->outputFileCSVSeparator, ";");
  // 2057 = 2048 + 8 + 1
  EXPECT_TRUE(settings->overallTrimWhitespace && settings->overallSkipBlankLines && settings->overallOutputFileName);
  EXPECT_FALSE(settings->overallAddMissingColumns || settings->overallSkipLineNumbers);

  // An unknown job also returns 0, so a caller has to test the optional and not just the result
  // code.
  std::optional<JobSettingsRecord> missing;
  EXPECT_EQ(store->getJobSettings(missing, "99"), 0);
  EXPECT_FALSE(missing);
}

TEST_F(JobQueriesTest, OperationsOfOneFileOrOfTheClipboardJob) {
  const std::vector<InputFileRecord> files{inputFile("/data/a.csv", {record(101, {{K::IntArg1, 1}}), record(901)}),
                                           inputFile("/data/b.csv", {record(101, {{K::IntArg1, 17}}), record(202),
                                                                     record(901)})};
  // Clipboard operations belong to no file; they are asked for with an absent path. The cases
  // check both mismatches too: a file job without a path and a clipboard job with one each give an
  // empty list.
  const std::vector<OperationRecord> grid{record(401, {{K::Arg1, "edited"}})};
  ASSERT_EQ(store->saveJobNamed("files", &files, nullptr), 0);
  ASSERT_EQ(store->saveJobNamed("grid", nullptr, &grid), 0);
  struct Case {
    const char* job;
    std::optional<std::string> path;
    std::vector<std::int64_t> codes;
  } cases[] = {
      {"1", "/data/b.csv", {101, 202, 901}},
      {"1", "/data/a.csv", {101, 901}},
      {"1", std::nullopt, {}},
      {"2", std::nullopt, {401}},
      {"2", "/data/a.csv", {}},
  };
  for (const Case& c : cases) {
    std::vector<OperationRecord> records;
    EXPECT_EQ(store->getOperations(records, c.job, c.path), 0);
    std::vector<std::int64_t> codes;
    for (const auto& record : records) codes.push_back(record.code());
    EXPECT_EQ(codes, c.codes) << c.job << " " << c.path.value_or("(none)");
  }
}

TEST_F(JobQueriesTest, Rename) {
  ASSERT_EQ(store->saveJobNamed("before", nullptr, nullptr), 0);
  // An absent name is refused, unlike the empty text below, which is a valid name.
  EXPECT_EQ(store->updatePreviousJobs("1", std::nullopt, true), -1);
  EXPECT_EQ(store->lastErrorMessage(), "Invalid job ID");
  EXPECT_EQ(store->updatePreviousJobs("1", std::string(""), true), 0);  // an empty name is kept
  EXPECT_EQ(raw("select name from jobs"), Texts{""});
  // The whole text is compared as one ID and matches no row. The result is still 0, so success
  // does not mean that a job was renamed.
  EXPECT_EQ(store->updatePreviousJobs("1 or 1 = 1", std::string("x"), true), 0);
  EXPECT_EQ(raw("select name from jobs"), Texts{""});
}

TEST_F(JobQueriesTest, DeleteRemovesEverythingOfTheJobsAndUnusedPaths) {
  const std::vector<InputFileRecord> shared{inputFile("/data/shared.csv", {record(101), record(901)}),
                                            inputFile("/data/only1.csv", {record(101), record(901)})};
  const std::vector<InputFileRecord> other{inputFile("/data/shared.csv", {record(101), record(901)})};
  ASSERT_EQ(store->saveJobNamed("one", &shared, nullptr), 0);
  ASSERT_EQ(store->saveJobNamed("two", &other, nullptr), 0);
  const std::vector<OperationRecord> grid{record(410)};
  ASSERT_EQ(store->saveJobNamed("three", nullptr, &grid), 0);
  // The saves above leave no column settings, so one row is planted for job 1 to show that
  // deletion clears that table as well.
  raw("insert into input_file_column_settings (job_id, input_file_id, column_index) values (1, 2, 0)");

  EXPECT_EQ(store->deleteJobSettings({}, false), 0);
  // Job 2 still uses shared.csv, so its input_files row must survive; only1.csv belonged to job 1
  // alone and goes.
  EXPECT_EQ(store->deleteJobSettings({"1", "3"}, false), 0);
  EXPECT_EQ(raw("select name from jobs"), Texts{"two"});
  EXPECT_EQ(raw("select file_path from input_files"), Texts{"/data/shared.csv"});
  EXPECT_EQ(raw("select count(*) from input_file_column_settings"), Texts{"0"});
  // "union all" keeps one "2" per table; a plain union would merge them and hide a table that had
  // lost the rows of job 2.
  EXPECT_EQ(raw("select distinct job_id from operations union all select distinct job_id from input_file_settings"),
            (Texts{"2", "2"}));
  // An id is a value, never SQL: this deletes nothing.
  EXPECT_EQ(store->deleteJobSettings({"2) or (1 = 1"}, false), 0);
  EXPECT_EQ(raw("select name from jobs"), Texts{"two"});
}

}  // namespace
}  // namespace quarlo::test
