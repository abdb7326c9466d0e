// A job run on its own thread, stopped from the owning thread while it reads the second of
// three files. Built with ThreadSanitizer this also shows that the run shares the log, the
// input file records and the flags without a race.
#include <thread>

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

}  // namespace
}  // namespace quarlo
