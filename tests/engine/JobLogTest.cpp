#include "engine/JobLog.h"

#include <gtest/gtest.h>

#include "TestSupport.h"

namespace quarlo {
namespace {

using test::TempFolder;

class JobLogTest : public ::testing::Test {
 protected:
  TempFolder home;
  JobLog log{[this] { return home.path(); }};
  std::string logFile() const { return test::readFile(home / "Log/LastLog.txt"); }
};

TEST_F(JobLogTest, RepeatsFoldIntoOneEntryUntilADifferentTextArrives) {
  log.addToImportLog(0, "same");
  log.addToImportLog(2, "same");
  log.addToImportLog(1, "same");
  EXPECT_EQ(log.entries(), (std::vector<LogEntry>{{0, "same"}}));
  log.addToImportLog(1, "other");
  EXPECT_EQ(log.entries(), (std::vector<LogEntry>{
                               {0, "same"}, {0, "(Last message repeated 2 times)"}, {1, "other"}}));
  log.addToImportLog(0, std::nullopt);
  EXPECT_EQ(log.entries().size(), 3u);
}

TEST_F(JobLogTest, FlagsFollowTheLevelsAdded) {
  struct Case { std::int64_t level; bool info, warning, error; };
  for (const Case& c : {Case{0, true, false, false}, Case{1, false, true, false}, Case{2, false, false, true},
                        Case{3, true, false, false}, Case{7, false, false, false}}) {
    log.clearAtLeastOneFlags();
    log.addEntryToPrepLog(c.level, "entry " + std::to_string(c.level));
    EXPECT_EQ(log.atLeastOneInfo(), c.info) << c.level;
    EXPECT_EQ(log.atLeastOneWarning(), c.warning) << c.level;
    EXPECT_EQ(log.atLeastOneError(), c.error) << c.level;
  }
}

TEST_F(JobLogTest, SaveCreatesTheFolderAndWritesTextsButNotNotesOrEmptyTexts) {
  log.addEntryToPrepLog(0, "first");
  log.addEntryToPrepLog(3, "a note");
  log.addEntryToPrepLog(2, "");
  log.addEntryToPrepLog(2, "second");
  EXPECT_FALSE(log.saveLogToFile(false));
  EXPECT_EQ(logFile(), "first\nsecond\n");
  EXPECT_FALSE(log.saveLogToFile(false));  // appends; the list is not emptied
  EXPECT_EQ(logFile(), "first\nsecond\nfirst\nsecond\n");
  EXPECT_FALSE(log.saveLogToFile(true));
  EXPECT_EQ(logFile(), "");
  EXPECT_EQ(log.entries().size(), 4u);
}

TEST_F(JobLogTest, SaveFailuresAreAddedToTheLog) {
  test::writeFile(home / "Log", "not a folder");
  EXPECT_TRUE(log.saveLogToFile(false));
  EXPECT_EQ(log.entries(), (std::vector<LogEntry>{{1, "Log folder cannot be a file"}}));

  JobLog homeless([] { return std::filesystem::path(); });
  EXPECT_TRUE(homeless.saveLogToFile(true));
  EXPECT_EQ(homeless.entries(), (std::vector<LogEntry>{{2, "Could not find document directory"}}));
}

TEST_F(JobLogTest, TheThousandthEntryMovesTheListToTheFile) {
  std::string expected;
  for (int i = 1; i <= 1000; ++i) {
    log.addToImportLog(0, "entry " + std::to_string(i));
    expected += "entry " + std::to_string(i) + "\n";
  }
  EXPECT_EQ(logFile(), expected);
  EXPECT_EQ(log.entries(), (std::vector<LogEntry>{{3, "(Earlier entries are in the log file)"}}));
  log.addToImportLog(0, "after");
  EXPECT_FALSE(log.saveLogToFile(false));
  EXPECT_EQ(logFile(), expected + "after\n");
}

TEST_F(JobLogTest, AFailingFileAtTheCapIsReportedOnceAfterTheNote) {
  test::writeFile(home / "Log", "not a folder");
  for (int i = 1; i <= 1000; ++i) log.addToImportLog(2, "entry " + std::to_string(i));
  EXPECT_EQ(log.entries(), (std::vector<LogEntry>{{3, "(Earlier entries are in the log file)"},
                                                  {1, "Log folder cannot be a file"}}));
}

TEST_F(JobLogTest, RefreshRequestsAreCoalescedWhileOneIsQueued) {
  test::QueueDispatcher dispatcher;
  int reloads = 0;
  log.setReloadLogTableView(&dispatcher, [&] { ++reloads; });
  for (int i = 0; i < 50; ++i) log.performAddToImportLog(0, "entry " + std::to_string(i));
  EXPECT_EQ(dispatcher.queue.size(), 1u);
  dispatcher.runAll();
  EXPECT_EQ(reloads, 1);
  log.performAddToImportLog(0, "later");
  dispatcher.runAll();
  EXPECT_EQ(reloads, 2);
  EXPECT_EQ(log.entries().size(), 51u);
}

}  // namespace
}  // namespace quarlo
