// Saving file jobs and clipboard jobs: what rows a save leaves behind, saving over a job,
// names that look like SQL, shared input_files rows, the kinds of values that come back, and
// a failing batch that leaves the job's previous files and operations in place.
#include <gtest/gtest.h>

#include "support/StoreTestSupport.h"

namespace quarlo::test {
namespace {

using K = RecordKey;
using Texts = std::vector<std::string>;

using JobSavingTest = StoreTest;

TEST_F(JobSavingTest, SavingOverTheOneJobOfANameReplacesItsFiles) {
  const std::vector<InputFileRecord> first{inputFile("/data/a.csv", {record(101, {{K::IntArg1, 17}}), record(901)}),
                                           inputFile("/data/b.csv", {record(101), record(901)})};
  ASSERT_EQ(store->saveJobNamed("Monthly", &first, nullptr), 0);
  ASSERT_EQ(raw("update jobs set flags = 3"), Texts{});  // bit 13 must be added back, old bits kept
  const std::vector<InputFileRecord> second{
      inputFile("/data/c.csv", {record(101), record(201, {{K::IntArg1, 1}, {K::Arg1, "x"}}), record(901)}),
      inputFile("/data/a.csv", {})};
  ASSERT_EQ(store->saveJobNamed("Monthly", &second, nullptr), 0);

  EXPECT_EQ(raw("select rowid, name, date_last_saved, flags, reserved from jobs"),
            (Texts{"1", "Monthly", "2018-05-30 14:02:12 -0400", "8195", "0"}));
  EXPECT_EQ(raw("select f.file_path, s.display_order from input_file_settings s join input_files f "
                "on f.rowid = s.input_file_id order by s.display_order"),
            (Texts{"/data/c.csv", "1", "/data/a.csv", "2"}));
  EXPECT_EQ(raw("select f.file_path, o.idx, o.code from operations o join input_files f "
                "on f.rowid = o.input_file_id order by f.file_path, o.idx"),
            (Texts{"/data/c.csv", "0", "101", "/data/c.csv", "1", "201", "/data/c.csv", "2", "901"}));
}

TEST_F(JobSavingTest, TwoJobsOfOneNameMakeTheSaveAddAThird) {
  ASSERT_EQ(store->saveJobNamed("one", nullptr, nullptr), 0);
  ASSERT_EQ(store->saveJobNamed("two", nullptr, nullptr), 0);
  ASSERT_EQ(store->updatePreviousJobs("2", std::string("one"), true), 0);
  std::optional<JobLookupRecord> found;
  EXPECT_EQ(store->getJobDictionary(found, "one"), 0);
  EXPECT_FALSE(found);
  ASSERT_EQ(store->saveJobNamed("one", nullptr, nullptr), 0);
  EXPECT_EQ(raw("select rowid from jobs where name = 'one'"), (Texts{"1", "2", "3"}));
}

TEST_F(JobSavingTest, ClipboardJobTurnedIntoFileJob) {
  const std::vector<OperationRecord> grid{record(102), record(404, {{K::IntArg1, 2}, {K::Arg1, "cell"}})};
  ASSERT_EQ(store->saveJobNamed("grid", nullptr, &grid), 0);
  EXPECT_EQ(raw("select flags, reserved, typeof(reserved) from jobs"), (Texts{"8192", "1", "text"}));
  EXPECT_EQ(raw("select input_file_id, idx, code, intarg1, arg1 from operations"),
            (Texts{"0", "0", "102", "0", "", "0", "1", "404", "2", "cell"}));
  std::vector<std::string> jobs;
  ASSERT_EQ(store->getPreviousJobs(jobs, 0, ""), 0);
  EXPECT_TRUE(isClipboardJob(jobs[3], jobs[4]));

  const std::vector<InputFileRecord> files{inputFile("/data/a.csv", {record(101), record(901)})};
  ASSERT_EQ(store->saveJobNamed("grid", &files, nullptr), 0);
  EXPECT_EQ(raw("select flags, reserved from jobs"), (Texts{"8192", "0"}));
  EXPECT_EQ(raw("select count(*) from operations where input_file_id = 0"), Texts{"0"});
  jobs.clear();
  ASSERT_EQ(store->getPreviousJobs(jobs, 0, ""), 0);
  EXPECT_FALSE(isClipboardJob(jobs[3], jobs[4]));
  EXPECT_TRUE(jobHoldsOperations(jobs[3]));
}

TEST_F(JobSavingTest, ClipboardJobWithoutOperationsWritesOnlyTheJobRow) {
  const std::vector<OperationRecord> grid{record(410)};
  ASSERT_EQ(store->saveJobNamed("grid", nullptr, &grid), 0);
  ASSERT_EQ(store->saveJobNamed("grid", nullptr, nullptr), 0);
  EXPECT_EQ(raw("select count(*) from operations"), Texts{"1"});
}

TEST_F(JobSavingTest, OnePathOneInputFilesRowKeepingItsFirstName) {
  InputFileRecord renamed = inputFile("/data/a.csv", {});
  renamed.fileName = "other name";
  const std::vector<InputFileRecord> first{inputFile("/data/a.csv", {})};
  const std::vector<InputFileRecord> second{renamed, inputFile("/data/b.csv", {})};
  ASSERT_EQ(store->saveJobNamed("first", &first, nullptr), 0);
  ASSERT_EQ(store->saveJobNamed("second", &second, nullptr), 0);
  EXPECT_EQ(raw("select rowid, file_name, file_path from input_files order by rowid"),
            (Texts{"1", "a.csv", "/data/a.csv", "2", "b.csv", "/data/b.csv"}));
  EXPECT_EQ(raw("select job_id, input_file_id from input_file_settings order by job_id, display_order"),
            (Texts{"1", "1", "2", "1", "2", "2"}));
}

TEST_F(JobSavingTest, FilesThatCannotBeIdentifiedLeaveTheOldFiles) {
  const std::vector<InputFileRecord> first{inputFile("/data/a.csv", {record(101), record(901)})};
  ASSERT_EQ(store->saveJobNamed("job", &first, nullptr), 0);
  InputFileRecord nameless;
  nameless.filePath = "/data/n.csv";
  const std::vector<InputFileRecord> cases[] = {{}, {inputFile("/data/b.csv", {}), nameless}};
  for (const auto& files : cases) {
    logged.clear();
    EXPECT_EQ(store->saveJobNamed("job", &files, nullptr), -2);
    EXPECT_EQ(logged.back(), "Only " + std::to_string(files.size() == 0 ? 0 : 1) + " input files IDs, expected " +
                                 std::to_string(files.size()));
  }
  EXPECT_EQ(raw("select count(*) from input_file_settings"), Texts{"1"});
  EXPECT_EQ(raw("select count(*) from operations"), Texts{"2"});
}

TEST_F(JobSavingTest, FailingSaveLeavesTheStoreAsItWas) {
  const std::vector<InputFileRecord> first{inputFile("/data/a.csv", {record(101), record(901)})};
  ASSERT_EQ(store->saveJobNamed("job", &first, nullptr), 0);
  // A trigger stands in for any failure in the middle of the save (a full disk, a lock).
  raw("create trigger refuse before insert on operations when new.arg1 = 'refused' "
      "begin select raise(abort, 'refused by test'); end");
  const Texts before = wholeStore();
  const std::vector<InputFileRecord> second{
      inputFile("/data/b.csv", {record(101), record(201, {{K::Arg1, "refused"}})})};
  for (const char* name : {"job", "new job"}) {
    EXPECT_EQ(store->saveJobNamed(name, &second, nullptr), SQLITE_CONSTRAINT) << name;
    EXPECT_EQ(store->lastErrorMessage(), "refused by test");
    // Neither the job row's date nor the new path's input_files row nor a new job stays.
    EXPECT_EQ(wholeStore(), before) << name;
  }
  const std::vector<OperationRecord> refusedGrid{record(102, {{K::Arg1, "refused"}})};
  EXPECT_EQ(store->saveJobNamed("grid", nullptr, &refusedGrid), SQLITE_CONSTRAINT);
  EXPECT_EQ(wholeStore(), before);
}

TEST_F(JobSavingTest, NamesAndPathsAreStoredAndFoundVerbatim) {
  const std::string hostile[] = {"O'Brien's job", "100% done_", "x'); drop table jobs; --", "\"quoted\" \\ back"};
  for (const std::string& text : hostile) {
    const std::vector<InputFileRecord> files{inputFile("/data/" + text, {record(101, {{K::Arg1, text}}), record(901)})};
    ASSERT_EQ(store->saveJobNamed(text, &files, nullptr), 0) << text;
    const std::string id = jobIDNamed(*store, text);
    ASSERT_FALSE(id.empty()) << text;
    std::vector<OperationRecord> operations;
    ASSERT_EQ(store->getOperations(operations, id, "/data/" + text), 0);
    ASSERT_EQ(operations.size(), 2u) << text;
    EXPECT_EQ(operations[0].textValue(RecordKey::Arg1), text);
    ASSERT_EQ(store->updatePreviousJobs(id, text + " 2", false), 0);
    EXPECT_EQ(raw("select name from jobs where rowid = " + id), Texts{text + " 2"});
  }
  EXPECT_EQ(raw("select count(*) from jobs"), Texts{"4"});
}

// What a record reads back as: every key present, integers as integers, every text argument
// as text; an absent integer argument comes back as the value it read as before saving.
TEST_F(JobSavingTest, OperationValuesReadBackWithTheirKinds) {
  OperationRecord reformat(303);  // Reformat Column, kind 4 (Integer), no format numbers given
  reformat.set(RecordKey::IntArg2, std::int64_t{4});
  reformat.set(RecordKey::Arg1, "2, 3");
  OperationRecord numberDigits(303);
  numberDigits.set(RecordKey::IntArg2, std::int64_t{5});
  numberDigits.set(RecordKey::Arg5, std::int64_t{2});
  OperationRecord textDigits = numberDigits;
  textDigits.set(RecordKey::Arg5, "2");
  OperationRecord textInteger(201);
  textInteger.set(RecordKey::IntArg2, "3");
  const std::vector<InputFileRecord> files{
      inputFile("/data/a.csv", {reformat, numberDigits, textDigits, textInteger})};
  ASSERT_EQ(store->saveJobNamed("kinds", &files, nullptr), 0);
  EXPECT_EQ(raw("select typeof(code), typeof(intarg2), typeof(arg5), arg5 from operations where idx = 1"),
            (Texts{"integer", "integer", "text", "2"}));

  std::vector<OperationRecord> back;
  ASSERT_EQ(store->getOperations(back, "1", std::string("/data/a.csv")), 0);
  ASSERT_EQ(back.size(), 4u);
  OperationRecord expected(303);
  for (RecordKey key : {RecordKey::IntArg1, RecordKey::IntArg5}) expected.set(key, std::int64_t{0});
  for (RecordKey key : {RecordKey::IntArg3, RecordKey::IntArg4}) expected.set(key, std::int64_t{1});
  expected.set(RecordKey::IntArg2, std::int64_t{4});
  for (RecordKey key : {RecordKey::Arg2, RecordKey::Arg3, RecordKey::Arg4, RecordKey::Arg5}) expected.set(key, "");
  expected.set(RecordKey::Arg1, "2, 3");
  EXPECT_EQ(back[0], expected);
  // Arg5 given as the number 2 and as the text "2" come back alike and read as 2 digits.
  EXPECT_EQ(*back[1].get(RecordKey::Arg5), RecordValue(std::string("2")));
  EXPECT_EQ(back[1], back[2]);
  EXPECT_EQ(back[1].intValue(RecordKey::Arg5), 2);
  // An integer argument given as a text holding a number keeps its value.
  EXPECT_EQ(*back[3].get(RecordKey::IntArg2), RecordValue(std::int64_t{3}));
}

// Arguments whose absence does not mean 0 keep their meaning through a save and a restore:
// the encodings and write mode of the initial and final operations, the kind and formats of
// Reformat Column.
TEST_F(JobSavingTest, AbsentArgumentsKeepTheirMeaning) {
  const std::vector<InputFileRecord> files{
      inputFile("/data/a.csv", {OperationRecord(101), OperationRecord(303), OperationRecord(901)})};
  ASSERT_EQ(store->saveJobNamed("defaults", &files, nullptr), 0);
  std::vector<OperationRecord> back;
  ASSERT_EQ(store->getOperations(back, "1", std::string("/data/a.csv")), 0);
  ASSERT_EQ(back.size(), 3u);
  EXPECT_EQ(back[0].intValue(RecordKey::IntArg2), 4);  // decode as UTF-8
  EXPECT_EQ(back[1].intValue(RecordKey::IntArg2), 1);  // reformat as a date
  EXPECT_EQ(back[1].intValue(RecordKey::IntArg3), 1);  // in date format 1
  EXPECT_EQ(back[1].intValue(RecordKey::IntArg4), 1);
  EXPECT_EQ(back[2].intValue(RecordKey::IntArg2), 4);  // encode as UTF-8
  EXPECT_EQ(back[2].intValue(RecordKey::IntArg3), 2);  // overwrite
  EXPECT_EQ(back[2].intValue(RecordKey::IntArg1), 0);
}

// An Edit Cell without its cell names none, and is refused when replayed; stored as 0 it
// would edit the first cell of the grid after a restore.
TEST_F(JobSavingTest, EditCellWithoutItsCellNamesNoneAfterARestore) {
  OperationRecord edit(401);
  edit.set(RecordKey::Arg1, "v");
  const std::vector<OperationRecord> operations{edit};
  ASSERT_EQ(store->saveJobNamed("grid", nullptr, &operations), 0);
  std::vector<OperationRecord> back;
  ASSERT_EQ(store->getOperations(back, "1", std::nullopt), 0);
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back[0].intValue(RecordKey::IntArg1), -1);
  EXPECT_EQ(back[0].intValue(RecordKey::IntArg2), -1);
  EXPECT_EQ(back[0].textValue(RecordKey::Arg1), "v");
}

TEST_F(JobSavingTest, FileWithoutOperationsStillGetsItsEntry) {
  const std::vector<InputFileRecord> files{inputFile("/data/a.csv", {})};
  ASSERT_EQ(store->saveJobNamed("empty", &files, nullptr), 0);
  std::vector<SavedFileRecord> saved;
  ASSERT_EQ(store->getInputFileSettings(saved, "1"), 0);
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0].displayOrder, 1);
  std::vector<OperationRecord> operations;
  EXPECT_EQ(store->getOperations(operations, "1", std::string("/data/a.csv")), 0);
  EXPECT_TRUE(operations.empty());
}

}  // namespace
}  // namespace quarlo::test
