/*
 * Pins down how the job log collects entries and writes them to its file. Entries go in through
 * the adding methods, where repeats may be folded and level flags set; they leave through a save
 * on request or when the list reaches its cap. Saving reports failure by returning true and by
 * adding an entry to the same log. The tests run against a temporary home folder and read the file
 * back from there.
 */
#include "engine/JobLog.h"

#include <gtest/gtest.h>

#include "TestSupport.h"

namespace quarlo {
namespace {

using test::TempFolder;

class JobLogTest : public ::testing::Test {
 protected:
  TempFolder home;
  // The log gets a function instead of a path, and that function reads home through this. Keep
  // home declared above log, so that it is built first and destroyed last.
  JobLog log{[this] { return home.path(); }};
  std::string logFile() const { return test::readFile(home / "Log/LastLog.txt"); }
};

// Folding compares texts only, so the three levels still make one entry, which keeps the first
// level. The count covers the additions after the first, here 2, and is written as an Info entry
// just before the next different text.
TEST_F(JobLogTest, RepeatsFoldIntoOneEntryUntilADifferentTextArrives) {
  log.addToImportLog(LogLevel::Info, "same");
  log.addToImportLog(LogLevel::Error, "same");
  log.addToImportLog(LogLevel::Warning, "same");
  EXPECT_EQ(log.entries(), (std::vector<LogEntry>{{LogLevel::Info, "same"}}));
  log.addToImportLog(LogLevel::Warning, "other");
  EXPECT_EQ(log.entries(), (std::vector<LogEntry>{{LogLevel::Info, "same"},
                                                  {LogLevel::Info, "(Last message repeated 2 times)"},
                                                  {LogLevel::Warning, "other"}}));
  // An absent text adds nothing, so the list stays at three entries.
  log.addToImportLog(LogLevel::Info, std::nullopt);
  EXPECT_EQ(log.entries().size(), 3u);
}

// A LogNote counts as information, while a level outside the known ones, such as 7, sets no flag.
TEST_F(JobLogTest, FlagsFollowTheLevelsAdded) {
  struct Case { LogLevel level; bool info, warning, error; };
  for (const Case& c : {Case{LogLevel::Info, true, false, false}, Case{LogLevel::Warning, false, true, false},
                        Case{LogLevel::Error, false, false, true}, Case{LogLevel::LogNote, true, false, false},
                        Case{static_cast<LogLevel>(7), false, false, false}}) {
    // The log is shared by all cases, so the flags are reset each time; otherwise the Info case
    // could still show in the Warning case.
    log.clearAtLeastOneFlags();
    const auto number = static_cast<std::int64_t>(c.level);
    log.addEntryToPrepLog(c.level, "entry " + std::to_string(number));
    EXPECT_EQ(log.atLeastOneInfo(), c.info) << number;
    EXPECT_EQ(log.atLeastOneWarning(), c.warning) << number;
    EXPECT_EQ(log.atLeastOneError(), c.error) << number;
  }
}

TEST_F(JobLogTest, SaveCreatesTheFolderAndWritesTextsButNotNotesOrEmptyTexts) {
  log.addEntryToPrepLog(LogLevel::Info, "first");
  log.addEntryToPrepLog(LogLevel::LogNote, "a note");
  log.addEntryToPrepLog(LogLevel::Error, "");
  log.addEntryToPrepLog(LogLevel::Error, "second");
  EXPECT_FALSE(log.saveLogToFile(LogFileSave::Append));
  EXPECT_EQ(logFile(), "first\nsecond\n");
  EXPECT_FALSE(log.saveLogToFile(LogFileSave::Append));  // appends; the list is not emptied
  EXPECT_EQ(logFile(), "first\nsecond\nfirst\nsecond\n");
  // Truncate only empties the file: none of the four entries still in the list is written.
  EXPECT_FALSE(log.saveLogToFile(LogFileSave::Truncate));
  EXPECT_EQ(logFile(), "");
  EXPECT_EQ(log.entries().size(), 4u);
}

// A plain file named Log stands where the folder has to be, so the folder cannot be created. The
// second log has an empty home path, which fails earlier and with a different level.
TEST_F(JobLogTest, SaveFailuresAreAddedToTheLog) {
  test::writeFile(home / "Log", "not a folder");
  EXPECT_TRUE(log.saveLogToFile(LogFileSave::Append));
  EXPECT_EQ(log.entries(), (std::vector<LogEntry>{{LogLevel::Warning, "Log folder cannot be a file"}}));

  JobLog homeless([] { return std::filesystem::path(); });
  EXPECT_TRUE(homeless.saveLogToFile(LogFileSave::Truncate));
  EXPECT_EQ(homeless.entries(), (std::vector<LogEntry>{{LogLevel::Error, "Could not find document directory"}}));
}

// Adding entry 1000 writes all thousand texts to the file and leaves a single note in the list. As
// notes are not written, the later save appends just "after" and no text appears twice.
TEST_F(JobLogTest, TheThousandthEntryMovesTheListToTheFile) {
  std::string expected;
  for (int i = 1; i <= 1000; ++i) {
    log.addToImportLog(LogLevel::Info, "entry " + std::to_string(i));
    expected += "entry " + std::to_string(i) + "\n";
  }
  EXPECT_EQ(logFile(), expected);
  EXPECT_EQ(log.entries(), (std::vector<LogEntry>{{LogLevel::LogNote, "(Earlier entries are in the log file)"}}));
  log.addToImportLog(LogLevel::Info, "after");
  EXPECT_FALSE(log.saveLogToFile(LogFileSave::Append));
  EXPECT_EQ(logFile(), expected + "after\n");
}

// The list is cut down to the note even when the file cannot be written. The warning comes from
// the save itself and follows the note, so the list ends with two entries.
TEST_F(JobLogTest, AFailingFileAtTheCapIsReportedOnceAfterTheNote) {
  test::writeFile(home / "Log", "not a folder");
  for (int i = 1; i <= 1000; ++i) log.addToImportLog(LogLevel::Error, "entry " + std::to_string(i));
  EXPECT_EQ(log.entries(), (std::vector<LogEntry>{{LogLevel::LogNote, "(Earlier entries are in the log file)"},
                                                  {LogLevel::Warning, "Log folder cannot be a file"}}));
}

// Fifty additions queue one reload, because a request is dropped while another is still waiting.
// Once that one has run, the next addition must be able to queue again, or the view would stop
// updating.
TEST_F(JobLogTest, RefreshRequestsAreCoalescedWhileOneIsQueued) {
  test::QueueDispatcher dispatcher;
  int reloads = 0;
  log.setReloadLogTableView(&dispatcher, [&] { ++reloads; });
  for (int i = 0; i < 50; ++i) log.performAddToImportLog(LogLevel::Info, "entry " + std::to_string(i));
  EXPECT_EQ(dispatcher.queued(), 1u);
  dispatcher.runAll();
  EXPECT_EQ(reloads, 1);
  log.performAddToImportLog(LogLevel::Info, "later");
  dispatcher.runAll();
  EXPECT_EQ(reloads, 2);
  EXPECT_EQ(log.entries().size(), 51u);
}

}  // namespace
}  // namespace quarlo
