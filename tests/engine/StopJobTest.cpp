// A job run on its own thread, as the desktop application and quarlo-cli run it: stopped from
// the owning thread while it reads the second of three files, and handing its results of
// many small files to the owner. Built with ThreadSanitizer this also shows that the run
// shares the log, the input file records and the flags without a race.
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "RunFixture.h"
#include "model/RunLoopDispatcher.h"

namespace quarlo {
namespace {

using test::finalRecord;
using test::initialRecord;

class StopJob : public test::RunFixture {};

TEST_F(StopJob, TheFileBeingReadFinishesAndTheNextIsNotOpened) {
  RunLoopDispatcher owner;
  context.dispatcher = &owner;
  context.prepLog.setReloadLogTableView(&owner, [this] { (void)context.prepLog.entries(); });
  std::string lines;
  for (int i = 0; i < 20000; ++i) lines += "line " + std::to_string(i) + "\n";
  for (const char* name : {"1.txt", "2.txt", "3.txt"}) {
    addInput(name, lines, {initialRecord(1, "\n"), finalRecord(std::string("out-") + name)});
  }

  std::thread run = startJobRunThread(context, RunDictionary{.write = true, .outputURL = (home / "out").string()});
  // The run records the columns of each file's first kept line on this thread: once the
  // second file's arrive, that file is being read.
  const bool ended = owner.runUntil(
      [&] {
        if (context.inputFilesArray[1].expectedColumnsInLine) context.stopJob.request();
        context.inputFilesArray[2].fileType = 1;  // an edit made during the run
        return !context.runningJob.load();
      },
      std::chrono::seconds(60));
  run.join();
  owner.runPending();
  ASSERT_TRUE(ended);

  EXPECT_EQ(output("out-1.txt").size(), lines.size() - 1);
  EXPECT_EQ(output("out-2.txt").size(), lines.size() - 1);
  EXPECT_FALSE(std::filesystem::exists(home / "out/out-3.txt"));
  EXPECT_FALSE(logHas("Processing \"" + inPath("3.txt") + "\""));
  const std::vector<std::string> texts = logTexts();
  EXPECT_EQ(texts[texts.size() - 2], "Job stopped by user");
  EXPECT_FALSE(context.inputFilesArray[2].expectedColumnsInLine);
  EXPECT_EQ(context.inputFilesArray[2].fileType, 1);
  EXPECT_GT(observer.progressReports, 0);
  EXPECT_TRUE(temporaryFolderEmpty());
}

// A stop among many small files, several of which are still being put in their places: the
// files that were begun all end whole (output placed, counters logged, in order), and no
// later file is begun.
TEST_F(StopJob, AStopAmongManySmallFilesEndsTheFilesBegunAndBeginsNoOther) {
  RunLoopDispatcher owner;
  context.dispatcher = &owner;
  // Every entry, also those the list moves to the log file once it holds its most.
  std::vector<std::string> texts;
  context.prepLog.setEntryObserver([&texts](const LogEntry& entry) { texts.push_back(entry.text); });
  constexpr int kFiles = 400;
  for (int i = 0; i < kFiles; ++i) {
    const std::string name = std::to_string(i) + ".txt";
    addInput(name, "line " + std::to_string(i), {initialRecord(1, "\n"), finalRecord("out-" + name)});
  }
  std::thread run = startJobRunThread(context, RunDictionary{.write = true, .outputURL = (home / "out").string()});
  const bool ended = owner.runUntil(
      [&] {
        if (context.outputFileURLsArray.size() >= 3) context.stopJob.request();
        return !context.runningJob.load();
      },
      std::chrono::seconds(60));
  run.join();
  owner.runPending();
  ASSERT_TRUE(ended);

  std::vector<std::string> begun;
  std::size_t counterBlocks = 0;
  for (const std::string& text : texts) {
    if (text.starts_with("Processing \"")) begun.push_back(text);
    if (text.starts_with("Lines skipped: ")) ++counterBlocks;
  }
  ASSERT_LT(begun.size(), std::size_t{kFiles}) << "the stop came too late to show anything";
  // A stop that comes after a record was taken and before its file is opened leaves one
  // more block of counters, all zero.
  EXPECT_GE(counterBlocks, begun.size());
  EXPECT_LE(counterBlocks, begun.size() + 1);
  EXPECT_EQ(context.outputFileURLsArray.size(), begun.size());
  for (int i = 0; i < kFiles; ++i) {
    const std::string name = std::to_string(i) + ".txt";
    const bool wasBegun = static_cast<std::size_t>(i) < begun.size();
    EXPECT_EQ(std::filesystem::exists(home / "out" / ("out-" + name)), wasBegun) << name;
    if (wasBegun) {
      EXPECT_EQ(begun[static_cast<std::size_t>(i)], "Processing \"" + inPath(name) + "\"");
      EXPECT_EQ(output("out-" + name), "line " + std::to_string(i));
    }
  }
  EXPECT_TRUE(logHas("Total lines written: " + std::to_string(begun.size())));
  EXPECT_EQ(texts[texts.size() - 2], "Job stopped by user");
  EXPECT_TRUE(partialFilesLeft().empty());
}

// What the owner holds when the run's end-of-run update reaches it.
struct EndOfRunSnapshot : test::CountingObserver {
  explicit EndOfRunSnapshot(const PrepContext& context) : context(context) {}
  void updateUIAfterPrep() override {
    test::CountingObserver::updateUIAfterPrep();
    outputFiles = context.outputFileURLsArray;
    for (const InputFileRecord& record : context.inputFilesArray) columns.push_back(record.expectedColumnsInLine);
    progressBeforeUpdate = progress;
  }
  void showProgress(std::int64_t done, std::int64_t total) override {
    test::CountingObserver::showProgress(done, total);
    progress.emplace_back(done, total);
  }
  const PrepContext& context;
  std::vector<std::string> outputFiles;
  std::vector<std::optional<std::vector<ColumnEntry>>> columns;
  std::vector<std::pair<std::int64_t, std::int64_t>> progress;
  std::vector<std::pair<std::int64_t, std::int64_t>> progressBeforeUpdate;
};

// The run hands each file's columns, each placed output file and the progress at each file's
// end to the owner without waiting for it: by the end-of-run update all have arrived, in file
// order. A later file's record edited while the run is under way is still read as edited.
TEST_F(StopJob, ManySmallFilesHandTheirResultsToTheOwnerInOrder) {
  RunLoopDispatcher owner;
  EndOfRunSnapshot snapshot(context);
  context.dispatcher = &owner;
  context.observer = &snapshot;
  constexpr int kFiles = 12;
  std::vector<std::pair<std::int64_t, std::int64_t>> fileEnds;
  std::int64_t bytes = 0;
  for (int i = 0; i < kFiles; ++i) {
    const std::string name = std::to_string(i);
    const std::string content = "a,b\n" + name + ",x\n";
    addInput(name + ".csv", content, {initialRecord(49, "\n", ","), finalRecord("out-" + name)});
    bytes += static_cast<std::int64_t>(content.size());
    fileEnds.emplace_back(bytes, 0);
  }
  for (auto& end : fileEnds) end.second = bytes;
  std::thread run = startJobRunThread(context, RunDictionary{.write = true, .outputURL = (home / "out").string()});
  // Until the owner has served the first file's columns, the run cannot be past the second
  // file: it waits for each record's copy.
  bool edited = false;
  const bool ended = owner.runUntil(
      [&] {
        if (!edited && context.inputFilesArray[0].expectedColumnsInLine) {
          context.inputFilesArray[kFiles - 1].operations = {initialRecord(49, "\n", ","), finalRecord("edited")};
          edited = true;
        }
        return !context.runningJob.load();
      },
      std::chrono::seconds(60));
  run.join();
  owner.runPending();
  ASSERT_TRUE(ended);

  std::vector<std::string> expectedFiles;
  for (int i = 0; i < kFiles - 1; ++i) {
    expectedFiles.push_back((home / "out" / ("out-" + std::to_string(i))).string());
    EXPECT_EQ(output("out-" + std::to_string(i)), "a,b\n" + std::to_string(i) + ",x") << i;
  }
  expectedFiles.push_back((home / "out" / "edited").string());
  EXPECT_EQ(snapshot.outputFiles, expectedFiles);
  EXPECT_EQ(output("edited"), "a,b\n" + std::to_string(kFiles - 1) + ",x");
  EXPECT_FALSE(std::filesystem::exists(home / "out" / ("out-" + std::to_string(kFiles - 1))));
  ASSERT_EQ(snapshot.columns.size(), std::size_t{kFiles});
  for (const auto& columns : snapshot.columns) {
    EXPECT_EQ(columns, (std::vector<ColumnEntry>{{0, "a"}, {1, "b"}}));
  }
  EXPECT_EQ(snapshot.progressBeforeUpdate, fileEnds);
  EXPECT_EQ(snapshot.progress, fileEnds);
  EXPECT_EQ(logTexts()[logTexts().size() - 2], "Job completed");
  EXPECT_TRUE(partialFilesLeft().empty());
}

// A stop while a line's match would never end: the run ends as a stopped run does, the file
// is given up (its output file left as it was) and the next is not opened, on one thread and
// with the workers of a big file alike.
struct EndlessMatchRun {
  const char* name;
  std::int64_t skipOrReplace;  // the code of the line operation holding the expression
  const char* pattern;
  std::string line;
  std::size_t threads;
};

class StopInEndlessMatch : public test::RunFixture, public ::testing::WithParamInterface<EndlessMatchRun> {};

TEST_P(StopInEndlessMatch, EndsTheRunAndLeavesTheOutputFile) {
  const EndlessMatchRun& c = GetParam();
  RunLoopDispatcher owner;
  context.dispatcher = &owner;
  context.prepLog.setReloadLogTableView(&owner, [this] { (void)context.prepLog.entries(); });
  context.request.runThreads = c.threads;
  context.request.batchedFileBytes = 1;
  const OperationRecord matching =
      c.skipOrReplace == op::SkipLine
          ? testing::record(op::SkipLine, {{RecordKey::IntArg1, 1}, {RecordKey::IntArg2, 5}, {RecordKey::Arg1, c.pattern}})
          : testing::record(op::ReplaceLine, {{RecordKey::IntArg1, 1}, {RecordKey::IntArg2, 1},
                                              {RecordKey::Arg1, c.pattern}, {RecordKey::Arg2, "-"}});
  addInput("endless.txt", "first\n" + c.line + "\nlast\n",
           testing::pipeline(initialRecord(1, "\n"), {matching}, finalRecord("out-endless.txt")));
  addInput("next.txt", "next\n", {initialRecord(1, "\n"), finalRecord("out-next.txt")});
  test::writeFile(home / "out/out-endless.txt", "as it was");

  std::thread run = startJobRunThread(context, RunDictionary{.write = true, .outputURL = (home / "out").string()});
  const bool ended = owner.runUntil(
      [&] {
        if (logHas("Processing \"" + inPath("endless.txt") + "\"")) context.stopJob.request();
        return !context.runningJob.load();
      },
      std::chrono::seconds(60));
  run.join();
  owner.runPending();
  ASSERT_TRUE(ended);

  EXPECT_EQ(output("out-endless.txt"), "as it was");
  EXPECT_TRUE(logHas("Stopped while reading \"" + inPath("endless.txt") + "\"; its output file is left as it was"));
  EXPECT_FALSE(logHas("Processing \"" + inPath("next.txt") + "\""));
  EXPECT_FALSE(std::filesystem::exists(home / "out/out-next.txt"));
  const std::vector<std::string> texts = logTexts();
  EXPECT_EQ(texts[texts.size() - 2], "Job stopped by user");
  EXPECT_EQ(observer.uiUpdates, 1);
  EXPECT_TRUE(partialFilesLeft().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Expressions, StopInEndlessMatch,
    ::testing::Values(EndlessMatchRun{"ReplaceLineIcuLoop", op::ReplaceLine, "^+?1Sx", "x1Sx", 1},
                      EndlessMatchRun{"SkipLineBacktracking", op::SkipLine, "(a+)+$", std::string(40, 'a') + "b", 1},
                      EndlessMatchRun{"ReplaceLineInBatches", op::ReplaceLine, "(a+)+$", std::string(40, 'a') + "b", 4},
                      EndlessMatchRun{"ByteWalkInBatches", op::SkipLine, "^a*a*a*a*a*a*a*b",
                                      std::string(3000, 'a') + "cb", 4}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quarlo
