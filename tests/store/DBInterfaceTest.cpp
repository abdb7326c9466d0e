// The access layer on a real file: rows as a flat list of texts, numbers, row ids, failures
// as status codes with their messages, all-or-nothing batches, waiting for another
// program's lock, and files that are not usable stores.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <future>
#include <thread>

#include "support/StoreTestSupport.h"

namespace quarlo::test {
namespace {

// Takes store, logged, raw and dbFile from StoreTest; the empty subclass only gives these tests a
// suite name of their own.
class DBInterfaceTest : public StoreTest {};

TEST_F(DBInterfaceTest, RowsAreFlatTextsWithNullAsEmpty) {
  ASSERT_EQ(store->execCommand("create table t (a, b int); insert into t values (null, 7); "
                               "insert into t values ('x', null);"),
            0);
  // Starts with an entry to show that getRows appends to the list and does not clear it.
  std::vector<std::string> rows{"kept"};
  EXPECT_EQ(store->getRows(&rows, {"select a, b from t order by rowid", {}}), 0);
  // Two rows of two columns come as four texts, row by row, so a caller must know the number of
  // columns. Null and empty text look the same here.
  EXPECT_EQ(rows, (std::vector<std::string>{"kept", "", "7", "x", ""}));
}

TEST_F(DBInterfaceTest, NullRowsListTouchesNothing) {
  // The statement is invalid, yet the status is 0: without a list to fill it is never reported as
  // failing, and only the log tells.
  EXPECT_EQ(store->getRows(nullptr, {"select nonsense from nowhere", {}}), 0);
  EXPECT_EQ(logged, (std::vector<std::string>{"rows pointer was nil"}));
}

// Text is read as a number by its leading digits, so '12abc' gives 12 and 'text' gives 0. The
// result -1 covers both an empty result and a failed query, and callers cannot tell the two apart.
TEST_F(DBInterfaceTest, NumberOfQuery) {
  ASSERT_EQ(store->execCommand("create table t (a); insert into t values ('12abc');"), 0);
  struct Case {
    const char* sql;
    std::int32_t expected;
  } cases[] = {
      {"select a from t", 12},
      {"select a from t where a = 'none'", -1},  // no rows is not 0
      {"select nonsense from t", -1},
      {"select 'text'", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(store->getNumberWithQuery({c.sql, {}}), c.expected) << c.sql;
}

TEST_F(DBInterfaceTest, LastRowIDBelongsToTheCallItself) {
  ASSERT_EQ(store->execCommand("create table t (a); insert into t values (1); insert into t values (2);"), 0);
  // With several inserts in one call, the id of the last one counts.
  EXPECT_EQ(store->lastRowID(), 2);
  ASSERT_EQ(store->execCommand({{"insert into t values (?)", {std::string("3")}}}, false), 0);
  EXPECT_EQ(store->lastRowID(), 3);
  ASSERT_EQ(store->execCommand("update t set a = 0;"), 0);
  // An update adds no row, so the id is 0 and not the 3 left by the call before.
  EXPECT_EQ(store->lastRowID(), 0);
}

TEST_F(DBInterfaceTest, FailingBatchTakesNoEffectAndSaysWhy) {
  ASSERT_EQ(store->execCommand("create table t (a unique);"), 0);
  // After a call that succeeded the message is this fixed text, not an empty one.
  EXPECT_EQ(store->lastErrorMessage(), "Unknown error");
  // The second insert repeats the unique value 1. The first would succeed alone, so the count of 0
  // below shows that it was undone.
  const std::vector<SqlStatement> batch{{"insert into t values (?)", {std::int64_t{1}}},
                                        {"insert into t values (?)", {std::int64_t{1}}}};
  EXPECT_EQ(store->execCommand(batch, true), SQLITE_CONSTRAINT);
  EXPECT_EQ(raw("select count(*) from t"), (std::vector<std::string>{"0"}));
  EXPECT_NE(store->lastErrorMessage().find("UNIQUE"), std::string::npos);
  // The same in the text form: nothing of the failed transaction stays, and the file is not
  // left locked for the next call.
  EXPECT_NE(store->execCommand("begin transaction; insert into t values (5); insert into t values (5); "
                               "commit transaction;"),
            0);
  EXPECT_EQ(raw("select count(*) from t"), (std::vector<std::string>{"0"}));
  // 9 is new to the unique column, so this could fail only if the earlier transaction or its lock
  // had survived.
  EXPECT_EQ(store->execCommand({{"insert into t values (?)", {std::int64_t{9}}}}, true), 0);
}

TEST_F(DBInterfaceTest, ValuesAreBoundNeverSpliced) {
  ASSERT_EQ(store->execCommand("create table t (a);"), 0);
  const std::string hostile = "x'); drop table t; --";
  ASSERT_EQ(store->execCommand({{"insert into t values (?)", {hostile}}}, false), 0);
  // Had the text been run as SQL, the table would be gone; instead it comes back unchanged and
  // typed as text.
  EXPECT_EQ(raw("select a, typeof(a) from t"), (std::vector<std::string>{hostile, "text"}));
}

TEST_F(DBInterfaceTest, MissingPathFailsEveryCall) {
  // With no path there is no file to open, so the calls give -1, which is not an SQLite code, as
  // those are not negative.
  DBInterface pathless("quarlo.db", std::nullopt);
  std::vector<std::string> messages;
  pathless.setLogSink([&](const std::string& text) { messages.push_back(text); });
  std::vector<std::string> rows;
  EXPECT_EQ(pathless.execCommand("select 1;"), -1);
  EXPECT_EQ(pathless.getRows(&rows, {"select 1", {}}), -1);
  EXPECT_EQ(pathless.getNumberWithQuery({"select 1", {}}), -1);
  EXPECT_EQ(pathless.setupDatabase(), -1);
  EXPECT_EQ(messages.front(), "Could not find the database resource quarlo.db");
}

TEST_F(DBInterfaceTest, WaitsForAnotherProgramsLock) {
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(dbFile().c_str(), &other), SQLITE_OK);
  // The lock is held before the save starts, so the save is sure to meet it.
  ASSERT_EQ(sqlite3_exec(other, "begin exclusive transaction;", nullptr, nullptr, nullptr), SQLITE_OK);
  // Released from a second thread because the save blocks this one. The connection is handed over
  // whole: this thread does not use it again.
  auto release = std::async(std::launch::async, [other] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    sqlite3_exec(other, "commit transaction;", nullptr, nullptr, nullptr);
    sqlite3_close(other);
  });
  // Succeeds only if the store keeps trying for the 300 ms or so until the commit, instead of
  // failing at once as busy.
  EXPECT_EQ(store->saveJobNamed("while locked", nullptr, nullptr), 0);
  release.wait();
  EXPECT_EQ(raw("select name from jobs"), (std::vector<std::string>{"while locked"}));
}

// A file that is no usable store gives a status and a message, and keeps its bytes.
TEST(DBInterfaceFiles, UnusableFileIsReportedAndKept) {
  std::string pattern = (std::filesystem::temp_directory_path() / "quarlo-store-file-XXXXXX").string();
  // mkdtemp fills in the X characters in place, hence the writable string.
  const std::filesystem::path folder = ::mkdtemp(pattern.data());
  const auto file = folder / "quarlo.db";
  // These bytes lack the header that SQLite expects at the start of a database, which gives
  // SQLITE_NOTADB.
  const std::string bytes(4096, 'Q');
  std::ofstream(file, std::ios::binary) << bytes;

  DBInterface store("quarlo.db", file);
  std::vector<std::string> messages;
  store.setLogSink([&](const std::string& text) { messages.push_back(text); });
  EXPECT_EQ(store.setupDatabase(), SQLITE_NOTADB);
  EXPECT_EQ(store.saveJobNamed("job", nullptr, nullptr), SQLITE_NOTADB);
  EXPECT_EQ(store.lastErrorMessage(), "file is not a database");
  EXPECT_EQ(std::filesystem::file_size(file), bytes.size());
  std::filesystem::remove_all(folder);
}

TEST(DBInterfaceFiles, ReadOnlyStoreRefusesSavesButLists) {
  // Root may write despite the mode 0400 set below, so the save would not be refused.
  if (::geteuid() == 0) GTEST_SKIP() << "skipped: permissions do not bind the superuser";
  std::string pattern = (std::filesystem::temp_directory_path() / "quarlo-store-file-XXXXXX").string();
  const std::filesystem::path folder = ::mkdtemp(pattern.data());
  const auto file = folder / "quarlo.db";
  {
    // The block ends this store before the mode changes, so the next one opens the file when it is
    // already read-only.
    DBInterface writable("quarlo.db", file);
    ASSERT_EQ(writable.setupDatabase(), 0);
    ASSERT_EQ(writable.saveJobNamed("kept", nullptr, nullptr), 0);
  }
  ::chmod(file.c_str(), 0400);
  DBInterface store("quarlo.db", file);
  store.setLogSink([](const std::string&) {});
  EXPECT_EQ(store.setupDatabase(), 0);
  // The status -3 is the store's own; the SQLite reason is found in the message.
  EXPECT_EQ(store.saveJobNamed("new", nullptr, nullptr), -3);
  std::vector<std::string> jobs;
  EXPECT_EQ(store.getPreviousJobs(jobs, 0, ""), 0);
  // The list is flat, so index 2 is the name within the first job's row.
  EXPECT_EQ(jobs.at(2), "kept");
  // The listing in between succeeded and did not clear the message of the failed save.
  EXPECT_NE(store.lastErrorMessage().find("readonly"), std::string::npos);
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace quarlo::test
